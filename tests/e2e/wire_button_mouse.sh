#!/usr/bin/env bash
# End to end: a new author's first machine, built with the mouse alone in the real game's
# map editor, in a window framed by a window manager on a virtual display. Main menu -> Map
# Editor -> a push-button (made a toggle) and an inactive conveyor from the palette -> a wire
# dragged from one to the other, each end tied through the wire's Attach row -> the
# push-button pressed -> File > Save Map. The conveyor must stand still before the press and
# run after it, on the screen and in the saved level (the push-button on, the wire tying the
# two, the conveyor inactive and switched on). A screenshot of every step is kept in OUTDIR.
#
# The clicks are tests/data/scripts/wire_button_conveyor.txt, the script the fizzsim test
# plays at 1280 x 800, moved with the window's centre (New Map's view is centred, so the
# objects land on the same level points), played first by fizzsim at this window's size to
# read the controls' places and to prove the sequence, then here. Its "#shot NAME" lines say
# where this test keeps a screenshot.
#
# usage: wire_button_mouse.sh FIZZMARSH FIZZSIM SCRIPT OUTDIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
xs_name=wire_button_mouse
source "$here/x_session.sh"
xs_enter_display "$0" "$@"
game=$1 sim=$2 clicks=$3 xs_out=$4

xs_prepare
trap 'xs_stop; rm -rf "$xs_work"' EXIT
settings=$XDG_CONFIG_HOME/fizzmarsh/settings.ini
saved=$FIZZMARSH_USER_DIR/levels/mymap.physm

mkdir -p "$(dirname "$settings")"
printf '[Fizzmarsh\\Settings]\nfullscreen=0\n' >"$settings"
xs_start_wm
xs_start_game "$game"
xs_shot 00-window

# The clicks at this window's size, and what fizzsim makes of them here.
dx=$(((XS_W - 1280) / 2)) dy=$(((XS_H - 800) / 2))
awk -v dx="$dx" -v dy="$dy" '
  $1 ~ /^@/ && $2 ~ /^(click|down|up)$/ && $4 ~ /^-?[0-9]+$/ { $4 += dx; $5 += dy }
  $1 ~ /^@/ && $2 == "move" && $3 ~ /^-?[0-9]+$/ { $3 += dx; $4 += dy }
  { print }' "$clicks" >"$xs_work/script"
last=$(grep -oE '^@[0-9]+' "$xs_work/script" | tail -1 | tr -d @)
# (In folders of its own: its New Map copy and its save must not stand for the game's.)
XDG_CONFIG_HOME=$xs_work/sim-config FIZZMARSH_USER_DIR=$xs_work/sim-user \
  "$sim" --boot --width "$XS_W" --height "$XS_H" --frames $((last + 20)) --input "$xs_work/script" \
  --trace controls --every 1 --save "$xs_work/fizzsim.physm" >"$xs_work/controls.json" 2>"$xs_work/controls.err" ||
  xs_fail layout "fizzsim could not play the clicks at ${XS_W}x$XS_H: $(cat "$xs_work/controls.err")"
echo "$xs_name: ${SECONDS}s the clicks played by fizzsim at ${XS_W}x$XS_H"

# The conveyor's box in window pixels (a little wider for the belt's dots round it), from the
# level fizzsim saved: row 4 through the level's view (the file keeps vx, vy less half the
# drawing size).
box=$(python3 - "$xs_work/fizzsim.physm" "$XS_W" "$XS_H" <<'PY'
import sys
rows = open(sys.argv[1]).read().split("$&!")
view = {r.split("#")[0]: float(r.split("#")[1]) for r in rows if r.startswith(("vx#", "vy#"))}
conveyor = next(r.split(":") for r in rows if r.startswith("4:") and r.split(":")[11] == "conveyor")
x = float(conveyor[13]) + view["vx"] + int(sys.argv[2]) / 2
y = float(conveyor[14]) + view["vy"] + int(sys.argv[3]) / 2
print(round(x) - 4, round(y) - 4, round(float(conveyor[12])) + 8, round(float(conveyor[4])) + 8)
PY
) || xs_fail layout "fizzsim's level has no conveyor in row 4"
read -r bx by bw bh <<<"$box"

# One action a line, in window pixels: "click|down|up|move X Y", or "shot NAME". A control
# named in the script is where fizzsim showed it before the frame the script gives.
python3 - "$xs_work/script" "$xs_work/controls.json" >"$xs_work/actions" <<'PY'
import json, re, sys
shown = {}  # frame -> {name: centre}
for text in open(sys.argv[2]):
    if text.startswith('{"frame"'):
        line = json.loads(text)
        shown[line["frame"]] = {c["name"]: (c["x"] + c["w"] // 2, c["y"] + c["h"] // 2)
                                for c in line.get("controls", [])}
frames = sorted(shown)
for text in open(sys.argv[1]):
    m = re.match(r"#shot (\S+)", text)
    if m:
        print("shot", m.group(1))
        continue
    m = re.match(r"@(\d+) (click|down|up) left (\S+)(?: (\S+))?|@(\d+) (move) (\S+) (\S+)", text)
    if not m:
        continue
    frame, kind, x, y = (m.group(1), m.group(2), m.group(3), m.group(4)) if m.group(1) else m.group(5, 6, 7, 8)
    if x.startswith("@"):
        before = [f for f in frames if f < int(frame)]
        if not before or x[1:] not in shown[before[-1]]:
            sys.exit("no control %s shown before frame %s" % (x[1:], frame))
        x, y = shown[before[-1]][x[1:]]
    print(kind, x, y)
PY
cp "$xs_work/actions" "$xs_out/actions.txt"

# The map editor answers Map Editor with its palette, where the main menu has none: the
# palette's tabs change from the backdrop to the tabs. The first action is that button;
# until it answers (the intro may still run), press again.
[[ ! -e $saved ]] || xs_fail map-editor "$saved exists before the map editor opened"
read -r kind mx my < <(head -1 "$xs_work/actions")
[[ $kind == click ]] || xs_fail actions "the clicks do not begin with Map Editor"
tab=$(xs_centres palTabSolid 230) || xs_fail layout "no palette tab in fizzsim's map editor: $tab"
read -r tabx taby <<<"$tab"
step=map-editor
opened=
deadline=$((SECONDS + 90))
while ((SECONDS < deadline)); do
  sleep 1
  xs_shot 01-main-menu
  xs_click "$mx" "$my"
  for _ in $(seq 10); do
    xs_differs_most 01-main-menu $((tabx - 30)) $((taby - 6)) 60 12 && { opened=1; break; }
    sleep 0.2
  done
  [[ -n $opened ]] && break
done
[[ -n $opened ]] || xs_fail $step "Map Editor did not open the map editor (no palette)"
sleep 1.5
xs_shot 02-map-editor

# The rest as the script plays it, a little slower than a hurried author.
px=$mx py=$my
glide() {  # to window point ($1, $2) in steps, so the game sees every motion
  local i
  for i in 1 2 3 4 5; do
    xdotool mousemove $((XS_X + px + ($1 - px) * i / 5)) $((XS_Y + py + ($2 - py) * i / 5))
    sleep 0.03
  done
  px=$1 py=$2
}
n=0
while read -r kind a b; do
  n=$((n + 1))
  ((n == 1)) && continue
  case $kind in
    shot)
      sleep 0.5
      xs_shot "$a"
      # Switched off, the conveyor stands still.
      if [[ $a == *-still ]]; then
        sleep 1
        ! xs_differs "$a" "$bx" "$by" "$bw" "$bh" || xs_fail still "the conveyor moved before it was switched on"
      fi
      continue
      ;;
    move) glide "$a" "$b" ;;
    down) glide "$a" "$b"; sleep 0.15; xdotool mousedown 1 ;;
    up) glide "$a" "$b"; sleep 0.15; xdotool mouseup 1 ;;
    click) glide "$a" "$b"; sleep 0.15; xdotool mousedown 1; sleep 0.1; xdotool mouseup 1 ;;
  esac
  sleep 0.4
done <"$xs_work/actions"

# The save wrote the author's level.
for _ in $(seq 40); do
  [[ -s $saved ]] && break
  sleep 0.25
done
[[ -s $saved ]] || xs_fail save "File > Save Map did not write $saved"
sleep 0.5
xs_shot 12-saved
cp "$saved" "$xs_out/saved.physm"
rows=$(sed 's/\$&!/\n/g' "$saved")
# index:attachedto:px:py:h:power:lastx:lasty:dx:dy:state:kind:w:x:y:param:count:on:options:inactive:
grep -qE '^3:-1:([^:]*:){9}logicbox:30:([^:]*:){4}True:\*pushbutton\*togg:False:' <<<"$rows" ||
  xs_fail saved-level "the push-button (row 3, a toggle) is not on: $(grep -E '^3:' <<<"$rows")"
grep -qE '^4:-1:([^:]*:){9}conveyor:160:([^:]*:){4}True::True:' <<<"$rows" ||
  xs_fail saved-level "the conveyor (row 4) is not inactive and switched on: $(grep -E '^4:' <<<"$rows")"
grep -qE '^1:[0-9]+:1:##WIRE##1,0,[^,]*,[^,]*,3,##WIRE##1,1,[^,]*,[^,]*,4,' <<<"$rows" ||
  xs_fail saved-level "wire 1 does not tie the push-button to the conveyor: $(grep -E '^1:[0-9]+:1:' <<<"$rows")"

# Switched on, it runs: its belt moves on the screen. The tread repeats every few pixels, so
# one look a whole second later may catch it in step with the first: looks at uneven times.
ran=
for pause in 0.3 0.4 0.5 0.7 1.1 1.3; do
  sleep "$pause"
  xs_differs 12-saved "$bx" "$by" "$bw" "$bh" && { ran=1; break; }
done
[[ -n $ran ]] || xs_fail running "the conveyor does not run after the push-button was pressed"
kill -0 "$xs_game_pid" 2>/dev/null || xs_fail end "the game ended before the test did: $(tail -5 "$xs_work/game.err")"
echo "$xs_name: passed; screenshots and the saved level in $xs_out"
