#!/usr/bin/env bash
# End to end: the real game in a virtual X display, driven by the mouse.
# Menu -> Settings -> full screen off and on -> OK -> Exit; the settings file must follow
# every step, and a screenshot of the settings panel is kept beside the test's output.
#
# usage: menu_settings.sh FIZZMARSH FIZZSIM OUTDIR
set -euo pipefail
game=$1 sim=$2 out=$3
if [[ -z ${INSIDE_XVFB:-} ]]; then
  for tool in xvfb-run xdotool import; do
    command -v "$tool" >/dev/null || { echo "menu_settings: $tool is missing"; exit 1; }
  done
  INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi

mkdir -p "$out"
work=$(mktemp -d)
trap 'if [[ -n ${pid:-} ]]; then kill "$pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
# The game must open a real window on the virtual display, whatever the caller's driver.
unset SDL_VIDEODRIVER
export XDG_CONFIG_HOME=$work/config FIZZMARSH_USER_DIR=$work/user SDL_AUDIODRIVER=dummy
settings=$XDG_CONFIG_HOME/fizzmarsh/settings.ini

# Where the controls are: the game's own layout, asked of fizzsim at the same size.
cat >"$work/script" <<'SCRIPT'
@160 click left @cmdSettings
SCRIPT
"$sim" --boot --width 1280 --height 800 --frames 170 --input "$work/script" --trace controls --every 5 \
  >"$work/controls.json"
# centre NAME FRAME: the centre of a control as the trace shows it at that frame.
centre() {
  python3 - "$work/controls.json" "$1" "$2" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.startswith('{"frame"')]
line = next(l for l in lines if l["frame"] == int(sys.argv[3]))
for c in line["controls"]:
    if c["name"] == sys.argv[2]:
        print(c["x"] + c["w"] // 2, c["y"] + c["h"] // 2)
        break
else:
    sys.exit("no control " + sys.argv[2])
PY
}
read -r sx sy < <(centre cmdSettings 155)
read -r ex ey < <(centre cmdExit 155)
read -r fx fy < <(centre chkFullscreen 170)
read -r ox oy < <(centre cmdSettingsOK 170)
rm -rf "$XDG_CONFIG_HOME" "$FIZZMARSH_USER_DIR"

"$game" &
pid=$!
timeout 60 xdotool search --sync --onlyvisible --name Fizzmarsh >/dev/null ||
  { echo "the game's window did not appear"; exit 1; }
click() {
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool click 1
  sleep 0.8
}
setting() { grep -sE "^$1=" "$settings" | tail -1 | cut -d= -f2; }
# wait_for KEY VALUE: up to 5 s for the game to write it.
wait_for() {
  for _ in $(seq 25); do
    [[ $(setting "$1") == "$2" ]] && return 0
    sleep 0.2
  done
  return 1
}

# The main menu shows once the intro is over, sooner or later on a loaded machine. A press
# that lands during the intro does nothing, but the next one may find the menu and open
# whatever entry lies there, so wait until the Settings button is drawn (the intro shows only
# the backdrop there, a few colours at most).
for _ in $(seq 120); do
  import -window root "$work/menu.png"
  drawn=$(convert "$work/menu.png" -crop "60x20+$((sx - 30))+$((sy - 10))" +repage -format %k info:)
  ((drawn > 20)) && break
  sleep 0.5
done
# Until the settings panel answers, press Settings again.
opened=
for _ in $(seq 10); do
  sleep 1
  click "$sx" "$sy"
  click "$fx" "$fy"
  if wait_for fullscreen 0; then opened=1; break; fi
done
[[ -n $opened ]] || { echo "full screen off was not written"; exit 1; }
click "$fx" "$fy"
wait_for fullscreen 1 || { echo "full screen on was not written"; exit 1; }
import -window root "$out/settings.png"
click "$ox" "$oy"
click "$ex" "$ey"
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
if kill -0 "$pid" 2>/dev/null; then echo "the game did not exit"; exit 1; fi
wait "$pid" || { echo "the game ended with an error"; exit 1; }
pid=
# The screenshot shows something: not one flat colour.
colours=$(convert "$out/settings.png" -format %k info:)
(( colours > 50 )) || { echo "the screenshot is nearly blank ($colours colours)"; exit 1; }
echo "menu_settings: passed; screenshot in $out/settings.png"
