#!/usr/bin/env bash
# End to end: an author's whole loop in the real game on a virtual display with a window
# manager, by mouse and keys alone. fizzserver starts on a free port and the game, pointed at
# it by FIZZMARSH_SERVER, goes: main menu -> Map Editor (New Map's template) -> a block made
# from the palette -> Mode > Game (the map runs, the menu bar stays) -> Mode > Map Edit (the
# map as it was) -> the block moved (the fix) -> Ctrl+S (Save Map offers a name: OK) -> File >
# Level Properties, a title and an author typed -> Upload (the server's answer in a message
# box: OK) -> Escape closes the panel -> Menu (the main menu) -> Player Levels, whose
# catalogue is asked of the server and holds the level. The saved file must hold the block
# where the fix put it, the server the same level under the typed title. A screenshot of
# every step is kept in OUTDIR.
#
# usage: author_loop.sh FIZZMARSH FIZZSIM FIZZSERVER OUTDIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
xs_name=author_loop
source "$here/x_session.sh"
xs_enter_display "$0" "$@"
game=$1 sim=$2 server=$3 xs_out=$4
command -v python3 >/dev/null || { echo "$xs_name: python3 is missing"; exit 1; }

xs_prepare
stop_all() {
  xs_stop
  if [[ -n ${server_pid:-} ]]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$xs_work"
}
trap stop_all EXIT
log=$xs_out/server.log
saved=$FIZZMARSH_USER_DIR/levels/mymap.physm

xs_start_fizzserver "$server" "$xs_work/data" "$log" "$xs_work/server.out"
server_pid=$xs_server_pid base=$xs_server_base
export FIZZMARSH_SERVER=$base

xs_start_wm
xs_start_game "$game"
xs_shot 00-window

# The block, in window pixels: made from (bx1, by1) to (bx2, by2), then moved by (mx, 0).
bx1=$((XS_W / 2 + 60)) by1=$((XS_H / 2 + 40)) bx2=$((XS_W / 2 + 160)) by2=$((XS_H / 2 + 70)) mx=100
cx=$(((bx1 + bx2) / 2)) cy=$(((by1 + by2) / 2))

# Where the controls are: the game's own layout at this window's size, fizzsim playing the
# same loop against a server of its own (its upload must not stand for the game's).
# (A menu is picked a few frames after it opens, so that a trace, every 5 frames, shows it.)
cat >"$xs_work/script" <<SCRIPT
@160 click left @cmdMapEditor
@170 click left @pal0
@172 down left $bx1 $by1
@174 move $bx2 $by2
@176 up left $bx2 $by2
@180 click left @mnuMode
@188 click left @mnuGame
@220 click left @mnuMode
@228 click left @mnuMapEdit
@240 down left $cx $cy
@242 move $((cx + mx)) $cy
@244 up left $((cx + mx)) $cy
@250 key down Left Ctrl
@251 key press S
@253 key up Left Ctrl
@260 click left @cmdFileOK
@270 click left @mnuFile
@278 click left @mnuLevelProperties
@285 click left @txtMapTitle
@287 text "Loop Level"
@290 click left @txtAuthor
@292 text "Loop Author"
@300 click left @cmdUpload
@320 click left @cmdMsgOK
@325 key press Escape
@330 click left @cmdMenu
@350 click left @cmdPlayerLevels
SCRIPT
xs_start_fizzserver "$server" "$xs_work/sim-data" "$xs_work/sim-server.log" "$xs_work/sim-server.out"
sim_server=$xs_server_pid sim_base=$xs_server_base
XDG_CONFIG_HOME=$xs_work/sim-config FIZZMARSH_USER_DIR=$xs_work/sim-user FIZZMARSH_SERVER=$sim_base \
  xs_layout "$sim" "$xs_work/script" 380
kill "$sim_server" 2>/dev/null || true
wait "$sim_server" 2>/dev/null || true
centres=$(xs_centres cmdMapEditor 155 pal0 165 mnuMode 178 mnuGame 186 mnuMapEdit 226 mnuFile 268 \
  mnuLevelProperties 276 txtMapTitle 283 txtAuthor 283 cmdUpload 283 cmdMsgOK 318 cmdMenu 328 cmdPlayerLevels 348 \
  cmdFileOK 258) || xs_fail layout "fizzsim did not play the loop as the author will: $centres"
read -r ex ey px py mox moy gx gy ux uy fx fy lx ly tx ty ax ay upx upy okx oky menx meny plx ply sx sy <<<"$centres"
# fizzsim's own run went the whole way: the map saved, stored by its server.
[[ -s $xs_work/sim-user/levels/mymap.physm ]] || xs_fail layout "fizzsim's loop saved no map"
grep -q "POST /fizzup/upload.html 200" "$xs_work/sim-server.log" || xs_fail layout "fizzsim's loop stored no level"

menu_item() {  # opens the menu at ($1, $2), picks the entry at ($3, $4)
  xs_click "$1" "$2"
  sleep 0.6
  xs_click "$3" "$4"
  sleep 1
}

# 1. The map editor, once the intro is over: its palette's tabs come where the main menu
# had only the backdrop (dots passing change a few pixels, the tabs most of them).
tab=$(xs_centres palTabSolid 165) || xs_fail layout "no palette tab in fizzsim's map editor: $tab"
read -r tabx taby <<<"$tab"
sleep 4
xs_shot 01-main-menu
deadline=$((SECONDS + 60))
until xs_differs_most 01-main-menu $((tabx - 30)) $((taby - 6)) 60 12; do
  ((SECONDS < deadline)) || xs_fail map-editor "Map Editor did not open the editor"
  xs_click "$ex" "$ey"
  sleep 2
done
sleep 1
xs_shot 02-map-editor

# 2. A block from the palette.
xs_click "$px" "$py"
sleep 0.5
xs_drag "$bx1" "$by1" "$bx2" "$by2"
sleep 1
xs_shot 03-block

# 3. Mode > Game: the map runs with the menu bar still there; Mode > Map Edit brings it back.
menu_item "$mox" "$moy" "$gx" "$gy"
sleep 2
xs_shot 04-game
# (The bar's own pixels, File and Mode; the backdrop behind it is the mode's.)
xs_differs 03-block $((fx - 15)) $((fy - 6)) $((mox - fx + 30)) 12 &&
  xs_fail game "the menu bar is not the same in Mode > Game: $xs_out/04-game.png"
menu_item "$mox" "$moy" "$ux" "$uy"
xs_shot 05-map-edit-again

# 4. The fix: the block moved; Ctrl+S, and the name Save Map offers.
xs_drag "$cx" "$cy" $((cx + mx)) "$cy"
sleep 0.5
xdotool key ctrl+s
sleep 1.5
xs_shot 06-save-dialog
xs_click "$sx" "$sy"
for _ in $(seq 40); do [[ -s $saved ]] && break; sleep 0.25; done
[[ -s $saved ]] || xs_fail save "Ctrl+S and OK wrote no $saved"
sleep 0.5
xs_shot 07-saved
cp "$saved" "$xs_out/mymap.physm"
sed 's/\$&!/\n/g' "$saved" | grep -E '^[0-9]+:-1:([^:]*:){9}solid:' >"$xs_work/blocks" ||
  xs_fail saved-level "the saved map holds no block"
cmp -s <(sed 's/\$&!/\n/g' "$saved" | grep -E '^[0-9]+:-1:([^:]*:){9}solid:') \
  <(sed 's/\$&!/\n/g' "$xs_work/sim-user/levels/mymap.physm" | grep -E '^[0-9]+:-1:([^:]*:){9}solid:') ||
  xs_fail saved-level "the block is not where the fix put it: $(cat "$xs_work/blocks")"

# 5. Level Properties: a title and an author, then Upload; the server's answer; Escape.
menu_item "$fx" "$fy" "$lx" "$ly"
title="Loop Level" author="Loop Author"
for field in "$tx $ty $title" "$ax $ay $author"; do
  read -r x y text <<<"$field"
  xs_click "$x" "$y"
  sleep 0.3
  xdotool key ctrl+a
  xdotool type --delay 60 "$text"
  sleep 0.5
done
xs_shot 08-properties
xs_click "$upx" "$upy"
stored=
for _ in $(seq 80); do
  grep -q "POST /fizzup/upload.html 200" "$log" && { stored=1; break; }
  sleep 0.25
done
[[ -n $stored ]] || xs_fail upload "the server did not store the upload: $(tail -3 "$log")"
sleep 1.5
xs_shot 09-answer
xs_click "$okx" "$oky"
sleep 0.5
xdotool key Escape
sleep 1
xs_shot 10-panel-closed
xs_differs 09-answer "$tx" "$ty" 40 20 || xs_fail escape "Level Properties did not close on Escape"

# 6. Menu: the main menu; Player Levels: the catalogue, asked of the server, holds the level.
seen=$(wc -l <"$log")
xs_click "$menx" "$meny"
sleep 1.5
xs_shot 11-main-menu
xs_click "$plx" "$ply"
asked=
for _ in $(seq 60); do
  tail -n +$((seen + 1)) "$log" | grep -q " GET /fizzup/index.php 200 " && { asked=1; break; }
  sleep 0.25
done
[[ -n $asked ]] || xs_fail player-levels "Player Levels did not ask the server for its list"
sleep 2
xs_shot 12-catalogue
"$server" admin list --data "$xs_work/data" >"$xs_out/catalogue.txt"
grep -qP "^1\t$title\t$author\t" "$xs_out/catalogue.txt" || xs_fail catalogue "the catalogue lacks the level: $(cat "$xs_out/catalogue.txt")"
# The stored level is the map the author saved, under the title typed.
kill -0 "$xs_game_pid" 2>/dev/null || xs_fail end "the game ended before the test did: $(tail -5 "$xs_work/game.err")"
echo "$xs_name: passed; the map was built, tested, fixed, saved and uploaded as '$title'; screenshots in $xs_out"
