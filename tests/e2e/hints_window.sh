#!/usr/bin/env bash
# End to end: hints in the real game, in a window framed by a window manager on a virtual
# display. The pointer rests on a palette item of the map editor, on the File menu's Save
# Map and on the Finalize button of the first campaign level; each time the hint must appear
# below and right of the pointer within a few seconds, and a screenshot of each is kept.
#
# usage: hints_window.sh FIZZMARSH FIZZSIM OUTDIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
xs_name=hints_window
source "$here/x_session.sh"
xs_enter_display "$0" "$@"
game=$1 sim=$2 xs_out=$3

xs_prepare
trap 'xs_stop; rm -rf "$xs_work"' EXIT
settings=$XDG_CONFIG_HOME/fizzmarsh/settings.ini
mkdir -p "$(dirname "$settings")"
printf '[Fizzmarsh\\Settings]\nfullscreen=0\n' >"$settings"
xs_start_wm
xs_start_game "$game"

cat >"$xs_work/script" <<SCRIPT
@200 click left @cmdMapEditor
@230 move @pal3
@260 click left @mnuFile
@270 key press Escape
@280 click left @cmdMenu
@300 click left @cmdCampaign
@330 click left @tile0
SCRIPT
XDG_CONFIG_HOME=$xs_work/sim-config FIZZMARSH_USER_DIR=$xs_work/sim-user \
  xs_layout "$sim" "$xs_work/script" 380
centres=$(xs_centres cmdMapEditor 195 pal3 225 mnuFile 255 mnuSaveMap 265 cmdMenu 275 cmdCampaign 295 \
  tile0 325 cmdFinalize 375) || xs_fail layout "fizzsim did not show the controls: $centres"
read -r ex ey px py fx fy sx sy mx my cx cy tx ty zx zy <<<"$centres"

xs_move() {
  xdotool mousemove --sync $((XS_X + $1)) $((XS_Y + $2))
}
# rest STEP X Y: the pointer comes to (X, Y) from a bare spot of the level; the place where
# the hint goes (below and right, or above when there is no room) must change within 10 s.
rest() {
  local step=$1 x=$2 y=$3
  xs_move $((XS_W / 2)) $((XS_H / 2))
  sleep 0.8
  xs_shot "$step-bare"
  xs_move "$x" "$y"
  local hx=$((x + 10)) hy=$((y + 24)) hw=120
  ((hx + hw > XS_W)) && hx=$((XS_W - hw))
  ((hy + 20 > XS_H)) && hy=$((y - 24))
  xs_wait_changed "$step" "$step-bare" "$hx" "$hy" "$hw" 20 10
  sleep 0.3
  xs_shot "$step"
}

# 1. The map editor, once the intro is over: press its entry until the palette shows.
xs_press_until map-editor 00-main-menu "$ex" "$ey" $((px - 30)) $((py - 25)) 60 50
sleep 1

# 2. A palette item.
rest 01-palette-hint "$px" "$py"

# 3. The File menu's Save Map, over the open menu. The menu stays open while the pointer
# moves from its title down to the entry.
xs_click "$fx" "$fy"
sleep 0.5
xs_move "$sx" "$sy"
sleep 0.2
xs_shot 02-menu-open
xs_move $((sx + 1)) "$sy"
xs_wait_changed 02-menu-hint 02-menu-open $((sx + 11)) $((sy + 24)) 120 20 10
sleep 0.3
xs_shot 02-menu-hint
xdotool key Escape
sleep 0.5

# 4. Back to the menu, the campaign, its first level, and Finalize: each click waits until
# the next screen shows where the next click goes.
xs_shot 03-editor
xs_click "$mx" "$my"
xs_wait_changed main-menu 03-editor $((cx - 40)) $((cy - 15)) 80 30 30
sleep 0.5
xs_shot 03-main-menu
xs_click "$cx" "$cy"
xs_wait_changed task-menu 03-main-menu $((tx - 40)) $((ty - 30)) 80 60 30
sleep 0.5
xs_shot 03-task-menu
xs_click "$tx" "$ty"
xs_wait_changed first-level 03-task-menu $((zx - 40)) $((zy - 12)) 80 24 30
sleep 1
rest 04-finalize-hint "$zx" "$zy"

kill -0 "$xs_game_pid" 2>/dev/null || xs_fail end "the game ended before the test did: $(tail -5 "$xs_work/game.err")"
echo "$xs_name: passed; screenshots in $xs_out"
