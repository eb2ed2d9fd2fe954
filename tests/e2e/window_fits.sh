#!/usr/bin/env bash
# End to end: the windowed game on a screen of SCREEN (e.g. 1280x800 or 1024x768) under a
# window manager fits the screen by itself, title bar and all: no step of the test resizes
# it, neither at start nor when it comes back from full screen (F11 twice). The settings
# panel's scale list is shot (the choices the window has no room for are
# greyed, with the reason beside the list); then the map editor's screen, whose volume icons
# along the bottom and palette's bottom tab must lie inside the screen.
#
# usage: window_fits.sh FIZZMARSH FIZZSIM SCREEN OUTDIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
xs_name=window_fits
source "$here/x_session.sh"
XS_SCREEN=${3}x24 xs_enter_display "$0" "$@"
game=$1 sim=$2 screen=$3 xs_out=$4
xs_name="window_fits $screen"

xs_prepare
trap 'xs_stop; rm -rf "$xs_work"' EXIT
settings=$XDG_CONFIG_HOME/fizzmarsh/settings.ini
mkdir -p "$(dirname "$settings")"
printf '[Fizzmarsh\\Settings]\nfullscreen=0\n' >"$settings"
xs_start_wm

"$game" >"$xs_work/game.out" 2>"$xs_work/game.err" &
xs_game_pid=$!
xs_window=
for _ in $(seq 360); do
  xs_window=$(xdotool search --onlyvisible --name "^Fizzmarsh$" 2>/dev/null | head -1) || true
  [[ -n $xs_window ]] && break
  kill -0 "$xs_game_pid" 2>/dev/null || xs_fail game-window "the game ended at start: $(cat "$xs_work/game.err")"
  sleep 0.25
done
[[ -n $xs_window ]] || xs_fail game-window "the game's window did not appear within 90 s"

# The game fits its window once the manager has framed it: within a few seconds the whole
# client area, and the title bar above it, lie on the screen.
eval "$(xdotool getdisplaygeometry --shell)"
wait_fit() {
  local fits= _
  for _ in $(seq 40); do
    xs_settle
    if ((XS_X >= 0 && XS_Y > 0 && XS_X + XS_W <= WIDTH && XS_Y + XS_H <= HEIGHT)); then fits=1; break; fi
    sleep 0.25
  done
  echo "$xs_name: the window's client area is at $XS_X,$XS_Y, ${XS_W}x$XS_H on a ${WIDTH}x$HEIGHT screen"
  [[ -n $fits ]] || xs_fail "$1" "the window reaches past the screen: $XS_X,$XS_Y ${XS_W}x$XS_H"
  ((XS_W >= 800 && XS_H >= 600)) || xs_fail "$1" "the window is below the game's minimum: ${XS_W}x$XS_H"
}
wait_fit fit
xdotool windowactivate --sync "$xs_window" >/dev/null 2>&1 || xdotool windowfocus --sync "$xs_window"

cat >"$xs_work/script" <<SCRIPT
@160 click left @cmdSettings
@170 click left @cboScale
@180 key press Escape
@190 click left @cmdSettingsOK
@200 click left @cmdMapEditor
SCRIPT
XDG_CONFIG_HOME=$xs_work/sim-config FIZZMARSH_USER_DIR=$xs_work/sim-user \
  xs_layout "$sim" "$xs_work/script" 240
centres=$(xs_centres cmdSettings 155 cboScale 165 cmdSettingsOK 185 cmdMapEditor 195 pal3 235) ||
  xs_fail layout "fizzsim did not show the controls: $centres"
read -r sx sy cx cy ox oy ex ey px py <<<"$centres"
# Every part of the bottom row the player needs, as the game lays it out at this size.
python3 - "$xs_work/controls.json" "$XS_Y" "$HEIGHT" "$XS_X" "$WIDTH" <<'PY' || xs_fail layout "a control lies off the screen"
import json, sys
top, height, left, width = map(int, sys.argv[2:])
line = [json.loads(t) for t in open(sys.argv[1]) if t.startswith('{"frame"')][-1]
shown = {c["name"]: c for c in line["controls"]}
for name in ("sldHudSound", "sldHudMusic", "palTabLogic"):
    c = shown.get(name)
    if c is None:
        sys.exit("%s is not shown" % name)
    bottom, right = top + c["y"] + c["h"], left + c["x"] + c["w"]
    print("%s ends at %d,%d on the screen" % (name, right, bottom))
    if bottom > height or right > width:
        sys.exit("%s ends at %d,%d, past the screen's %dx%d" % (name, right, bottom, width, height))
PY

# The settings panel once the intro is over (press Settings until its scale list shows),
# and the scale list open.
xs_press_until settings 00-main-menu "$sx" "$sy" $((cx - 50)) $((cy - 10)) 100 20
sleep 0.5
xs_shot 01-settings
xs_click "$cx" "$cy"
xs_wait_changed scale-list 01-settings $((cx - 50)) $((cy + 20)) 100 70 10
xdotool mousemove --sync $((XS_X + cx)) $((XS_Y + cy + 50))
sleep 0.5
xs_shot 02-scale-list
xdotool key Escape
sleep 0.5
xs_click "$ox" "$oy"
sleep 1

# The map editor: press its entry until the palette shows.
xs_press_until map-editor 03-main-menu "$ex" "$ey" $((px - 30)) $((py - 25)) 60 50
xdotool mousemove --sync $((XS_X + XS_W / 2)) $((XS_Y + XS_H / 3))
sleep 1
xs_shot 04-map-editor

# Full screen and back: the window fits again.
xdotool key F11
sleep 2
xs_settle
((XS_W == WIDTH && XS_H == HEIGHT)) || xs_fail full-screen "F11 did not fill the screen: ${XS_W}x$XS_H"
xdotool key F11
sleep 1
wait_fit windowed-again
xs_shot 05-windowed-again
echo "$xs_name: passed; the screens are in $xs_out"
