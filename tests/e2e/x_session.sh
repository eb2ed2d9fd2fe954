# The real game on a virtual X display with a window manager, driven by the mouse alone:
# sourced by the end-to-end scripts that click through the game's window.
#
#   xs_enter_display SCRIPT ARGS...  re-runs the calling script inside xvfb-run (1280x800x24)
#   xs_prepare                       fresh xs_out and xs_work, the game's environment
#   xs_start_wm                      starts openbox on the display, waits until it manages it
#   xs_start_game GAME [ARGS...]     starts the game, waits for its window, makes a framed
#                                    window fit the screen, focuses it, reads its client
#                                    area (XS_X XS_Y XS_W XS_H, screen pixels)
#   xs_layout SIM SCRIPT FRAMES      asks fizzsim for the controls' places at the window's size
#   xs_centres NAME FRAME...         controls' centres as the game last showed them by FRAME
#   xs_click X Y / xs_drag X1 Y1 X2 Y2   window pixels, turned into screen pixels here
#   xs_shot NAME                     a screenshot of the whole display kept as NAME.png
#   xs_wait_changed STEP SHOT X Y W H SECONDS   until the window's box differs from SHOT's
#   xs_differs_most SHOT X Y W H     most of the box differs from SHOT's (a panel came or went)
#   xs_fail STEP WHY                 says which step failed, keeps the screen, exits 1
#   xs_start_fizzserver SERVER DATA LOG OUT   a level server on a free port (xs_server_base)
#
# The caller sets xs_out (screenshots), xs_work (a scratch folder) and xs_name (its name in
# messages) before calling; pid of the game is in xs_game_pid, of the window manager in
# xs_wm_pid, and xs_stop ends both (the caller's EXIT trap calls it).
# Waits are bounded polls, generous enough for the sanitizer build.

xs_enter_display() {
  [[ -n ${XS_INSIDE_XVFB:-} ]] && return 0
  local tool
  for tool in xvfb-run xdotool import compare openbox; do
    command -v "$tool" >/dev/null || { echo "$xs_name: $tool is missing"; exit 1; }
  done
  # XS_SCREEN (a larger screen than the window) lets one watch the manager decorate and
  # place the window; the tests run on a screen of the window's size.
  XS_INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 ${XS_SCREEN:-1280x800x24}" bash "$@"
}

xs_fail() {
  echo "$xs_name: step '$1' failed: $2"
  if [[ -n ${xs_out:-} ]] && import -window root "$xs_out/failed-$1.png" 2>/dev/null; then
    echo "$xs_name: the screen at that moment: $xs_out/failed-$1.png"
  fi
  exit 1
}

# A fresh output folder and scratch folder, and the game's environment: a real window on the
# virtual display whatever the caller's driver, silent sound, settings and saves in scratch.
xs_prepare() {
  rm -rf "$xs_out"
  mkdir -p "$xs_out"
  xs_work=$(mktemp -d)
  unset SDL_VIDEODRIVER
  export XDG_CONFIG_HOME=$xs_work/config FIZZMARSH_USER_DIR=$xs_work/user SDL_AUDIODRIVER=dummy
}

# xs_start_fizzserver SERVER DATADIR LOG OUT: a level server on a free loopback port, its
# log in LOG and what it prints in OUT; its address in xs_server_base, its pid in
# xs_server_pid (the caller stops it).
xs_start_fizzserver() {
  "$1" --port 0 --data "$2" >"$4" 2>"$3" &
  xs_server_pid=$!
  local _
  for _ in $(seq 100); do grep -q "listening on" "$4" 2>/dev/null && break; sleep 0.1; done
  xs_server_base=$(sed -n 's/^fizzserver listening on \(http:[^ ]*\)$/\1/p' "$4" | head -1)
  [[ -n $xs_server_base ]] || xs_fail server "fizzserver did not start: $(cat "$3")"
}

xs_stop() {
  if [[ -n ${xs_game_pid:-} ]]; then kill "$xs_game_pid" 2>/dev/null || true; wait "$xs_game_pid" 2>/dev/null || true; fi
  if [[ -n ${xs_wm_pid:-} ]]; then kill "$xs_wm_pid" 2>/dev/null || true; wait "$xs_wm_pid" 2>/dev/null || true; fi
  xs_game_pid= xs_wm_pid=
  # What the game said on its way (a sanitizer's report among it) stays beside the shots.
  if [[ -n ${xs_out:-} && -s ${xs_work:-}/game.err ]]; then cp "$xs_work/game.err" "$xs_out/game.err" || true; fi
}

# The window manager answers for the display once it publishes its desktops. A manager
# that could not reach the display at once (seen on a loaded machine) is started again.
xs_start_wm() {
  local attempt _
  for attempt in 1 2 3; do
    openbox --sm-disable >"$xs_work/openbox.log" 2>&1 &
    xs_wm_pid=$!
    for _ in $(seq 100); do
      kill -0 "$xs_wm_pid" 2>/dev/null || break
      xdotool get_num_desktops >/dev/null 2>&1 && return 0
      sleep 0.1
    done
    kill "$xs_wm_pid" 2>/dev/null || true
    wait "$xs_wm_pid" 2>/dev/null || true
    echo "$xs_name: openbox did not take the display (attempt $attempt): $(cat "$xs_work/openbox.log")"
    sleep 1
  done
  xs_wm_pid=
  xs_fail window-manager "openbox did not take the display"
}

# xs_settle: the client area of the game's window on the screen, read until it holds
# still (the manager may take a moment to frame and place it). Asked of Xlib itself: under
# a reparenting manager xdotool's getwindowgeometry adds the frame's offset twice.
xs_settle() {
  read -r XS_X XS_Y XS_W XS_H < <(python3 - "$xs_window" <<'PY'
import ctypes, sys, time
x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                      ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                      ctypes.POINTER(ctypes.c_ulong)]
x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong)] + \
    [ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("no display")
window, root = int(sys.argv[1]), x11.XDefaultRootWindow(display)


def place():
    x, y, gx, gy = (ctypes.c_int() for _ in range(4))
    w, h, border, depth = (ctypes.c_uint() for _ in range(4))
    child, groot = ctypes.c_ulong(), ctypes.c_ulong()
    if not x11.XGetGeometry(display, window, ctypes.byref(groot), ctypes.byref(gx), ctypes.byref(gy),
                            ctypes.byref(w), ctypes.byref(h), ctypes.byref(border), ctypes.byref(depth)):
        sys.exit("no such window")
    x11.XTranslateCoordinates(display, window, root, 0, 0, ctypes.byref(x), ctypes.byref(y), ctypes.byref(child))
    return x.value, y.value, w.value, h.value


# Settled once the place has not changed for 1.6 s: the game fits its window to the screen
# once the manager's frame is known, which a slow build may do a good while after the
# window first shows.
last, same = None, 0
for _ in range(100):
    now = place()
    same = same + 1 if now == last else 0
    if same >= 8:
        break
    last = now
    time.sleep(0.2)
print(*now)
PY
  ) || xs_fail game-window "the game's window could not be measured"
}

xs_start_game() {
  "$@" >"$xs_work/game.out" 2>"$xs_work/game.err" &
  xs_game_pid=$!
  # Polled rather than waited for with --sync: a window that goes away while the search
  # walks the tree ends that search with an X error.
  xs_window=
  local _
  for _ in $(seq 360); do
    xs_window=$(xdotool search --onlyvisible --name "^Fizzmarsh$" 2>/dev/null | head -1) || true
    [[ -n $xs_window ]] && break
    kill -0 "$xs_game_pid" 2>/dev/null || xs_fail game-window "the game ended at start: $(cat "$xs_work/game.err")"
    sleep 0.25
  done
  [[ -n $xs_window ]] || xs_fail game-window "the game's window did not appear within 90 s"
  xs_settle
  echo "$xs_name: ${SECONDS}s the manager shows the game's window at $XS_X,$XS_Y, ${XS_W}x$XS_H"
  # A window in its frame may reach past the screen's edges: the player would make it fit,
  # and so does the test (even sizes keep the level's view on whole pixels).
  local WIDTH HEIGHT SCREEN
  eval "$(xdotool getdisplaygeometry --shell)"
  if ((XS_X + XS_W > WIDTH || XS_Y + XS_H > HEIGHT)); then
    xdotool windowsize --sync "$xs_window" $(((WIDTH - XS_X - 8) / 2 * 2)) $(((HEIGHT - XS_Y - 8) / 2 * 2)) || true
    sleep 0.5
    xs_settle
    echo "$xs_name: made it fit the screen: $XS_X,$XS_Y, ${XS_W}x$XS_H"
  fi
  xdotool windowactivate --sync "$xs_window" >/dev/null 2>&1 || xdotool windowfocus --sync "$xs_window"
}

# xs_layout SIM SCRIPT FRAMES: the game's own layout at the client area's size, the script
# played by fizzsim as the player will play it here.
xs_layout() {
  "$1" --boot --width "$XS_W" --height "$XS_H" --frames "$3" --input "$2" --trace controls --every 5 \
    >"$xs_work/controls.json" 2>"$xs_work/controls.err" ||
    xs_fail layout "fizzsim could not play the layout script: $(cat "$xs_work/controls.err")"
  echo "$xs_name: ${SECONDS}s the layout of ${XS_W}x$XS_H read from fizzsim"
}

# xs_centres NAME FRAME...: "X Y" for each pair, on one line, or why one is missing.
xs_centres() {
  python3 - "$xs_work/controls.json" "$@" <<'PY'
import json, sys
asked = list(zip(sys.argv[2::2], map(int, sys.argv[3::2])))
lines = [json.loads(t) for t in open(sys.argv[1]) if t.startswith('{"frame"')]
out = []
for name, frame in asked:
    found = None
    for line in lines:
        if line["frame"] > frame:
            break
        for c in line.get("controls", []):
            if c["name"] == name:
                found = (c["x"] + c["w"] // 2, c["y"] + c["h"] // 2)
    if found is None:
        print("no control %s shown by frame %d" % (name, frame))
        sys.exit(1)
    out += found
print(*out)
PY
}

xs_click() {
  xdotool mousemove --sync $((XS_X + $1)) $((XS_Y + $2))
  sleep 0.2
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
}

# A press, a move in steps (the game sees every motion) and a release.
xs_drag() {
  local x1=$((XS_X + $1)) y1=$((XS_Y + $2)) x2=$((XS_X + $3)) y2=$((XS_Y + $4)) i
  xdotool mousemove --sync "$x1" "$y1"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.2
  for i in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove --sync $((x1 + (x2 - x1) * i / 10)) $((y1 + (y2 - y1) * i / 10))
    sleep 0.05
  done
  sleep 0.2
  xdotool mouseup 1
}

# (Each screenshot says how far into the run it was taken: the log shows where time goes.)
xs_shot() {
  import -window root "$xs_out/$1.png"
  echo "$xs_name: ${SECONDS}s $1.png"
}

# xs_differs SHOT X Y W H: the window's box (window pixels) now differs from SHOT's in more
# than 2% of its pixels (a 10% colour difference counts).
xs_differs() {
  local geometry="${4}x${5}+$((XS_X + $2))+$((XS_Y + $3))" now="$xs_work/now.png" then="$xs_work/then.png" changed
  import -window root -crop "$geometry" +repage "$now" 2>/dev/null || return 1
  convert "$xs_out/$1.png" -crop "$geometry" +repage "$then" || return 1
  changed=$(compare -metric AE -fuzz 10% "$then" "$now" null: 2>&1) || true
  changed=${changed%%.*}
  [[ $changed =~ ^[0-9]+$ ]] && ((changed * 50 > $4 * $5))
}

# xs_differs_most SHOT X Y W H: more than half of the box's pixels differ from SHOT's (a
# panel came or went there, not a few dots passing).
xs_differs_most() {
  local geometry="${4}x${5}+$((XS_X + $2))+$((XS_Y + $3))" now="$xs_work/now.png" then="$xs_work/then.png" changed
  import -window root -crop "$geometry" +repage "$now" 2>/dev/null || return 1
  convert "$xs_out/$1.png" -crop "$geometry" +repage "$then" || return 1
  changed=$(compare -metric AE -fuzz 10% "$then" "$now" null: 2>&1) || true
  changed=${changed%%.*}
  [[ $changed =~ ^[0-9]+$ ]] && ((changed * 2 > $4 * $5))
}

# xs_press_until STEP SHOT X Y BX BY BW BH: once the screen is shot as SHOT, presses (X, Y)
# every second until the box (BX, BY, BW, BH) differs from SHOT's, for up to 90 s: a press
# during the intro, or on a loaded machine before the screen answers, is simply made again.
xs_press_until() {
  xs_shot "$2"
  local deadline=$((SECONDS + 90))
  while ((SECONDS < deadline)); do
    sleep 1
    xs_click "$3" "$4"
    xs_differs "$2" "$5" "$6" "$7" "$8" && return 0
  done
  xs_fail "$1" "pressing ($3, $4) did not change the screen: $xs_out/$2.png"
}

xs_wait_changed() {
  local step=$1 shot=$2 deadline=$((SECONDS + $7))
  while ((SECONDS < deadline)); do
    xs_differs "$shot" "$3" "$4" "$5" "$6" && return 0
    sleep 0.25
  done
  xs_fail "$step" "the screen did not change where expected within $7 s"
}
