#!/usr/bin/env bash
# End to end: the catalogue of our own level server, opened with the mouse in the real
# game on a virtual display with a window manager, the game in full screen as it starts
# for a new player. fizzserver starts on a free port and two levels are uploaded through
# its page; the game, pointed at it by FIZZMARSH_SERVER, goes main menu -> Player Levels
# -> the catalogue, which must ask the server for its list and show the levels' tiles; a
# click on the first tile must download that level (the server's log names it, and the
# game keeps the same bytes in the player's folder) and open it. A screenshot of every
# step is kept in OUTDIR, with the server's log.
#
# usage: catalogue_window.sh FIZZMARSH FIZZSIM FIZZSERVER LEVEL1 LEVEL2 OUTDIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
xs_name=catalogue_window
source "$here/x_session.sh"
xs_enter_display "$0" "$@"
game=$1 sim=$2 server=$3 level1=$4 level2=$5 xs_out=$6
command -v python3 >/dev/null || { echo "$xs_name: python3 is missing"; exit 1; }

xs_prepare
trap 'xs_stop; if [[ -n ${server_pid:-} ]]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi; rm -rf "$xs_work"' EXIT
log=$xs_out/server.log

xs_start_fizzserver "$server" "$xs_work/data" "$log" "$xs_work/server.out"
server_pid=$xs_server_pid base=$xs_server_base
export FIZZMARSH_SERVER=$base
title1="Button Goal" title2=Scripted
python3 "$here/upload_level.py" "$base" "$title1" "Fizzmarsh" 2 "$level1" >"$xs_work/upload1.html" &&
  python3 "$here/upload_level.py" "$base" "$title2" "Fizzmarsh" 1 "$level2" >"$xs_work/upload2.html" ||
  xs_fail upload "the server refused an upload: $(cat "$xs_work"/upload*.html)"

xs_start_wm
xs_start_game "$game"
xs_shot 00-window

# Where the controls are: the game's own layout at this window's size, fizzsim opening the
# same catalogue. Its requests reach the server too: only the log's lines after it count.
cat >"$xs_work/script" <<'SCRIPT'
@160 click left @cmdPlayerLevels
@200 click left @tile0
SCRIPT
XDG_CONFIG_HOME=$xs_work/sim-config FIZZMARSH_USER_DIR=$xs_work/sim-user \
  xs_layout "$sim" "$xs_work/script" 240
centres=$(xs_centres cmdPlayerLevels 155 tile0 195) ||
  xs_fail layout "fizzsim did not open the catalogue as the player will: $centres"
read -r px py tx ty <<<"$centres"
title=$(python3 - "$xs_work/controls.json" <<'PY'
import json, sys
for text in open(sys.argv[1]):
    if text.startswith('{"frame":195,'):
        print(next((c["caption"] for c in json.loads(text)["controls"] if c["name"] == "lblCatTitle0"), ""))
PY
)
case $title in
  "$title1") first=$level1 ;;
  "$title2") first=$level2 ;;
  *) xs_fail layout "the first tile names neither uploaded level: '$title'" ;;
esac
seen=$(wc -l <"$log")
since() { tail -n +$((seen + 1)) "$log"; }

# 1. The main menu shows once the intro is over: press Player Levels until the game asks
# the server for its list.
asked=
deadline=$((SECONDS + 90))
while ((SECONDS < deadline)); do
  sleep 1
  xs_shot 01-main-menu
  xs_click "$px" "$py"
  for _ in $(seq 10); do
    since | grep -q " GET /fizzup/index.php 200 " && { asked=1; break; }
    sleep 0.2
  done
  [[ -n $asked ]] && break
done
[[ -n $asked ]] || xs_fail player-levels "Player Levels did not ask the server for its list"
# The list arrives and the tiles are drawn where the main menu was.
xs_wait_changed catalogue 01-main-menu $((tx - 40)) $((ty - 30)) 80 60 30
sleep 1
xs_shot 02-catalogue

# 2. The first tile downloads its level, which the game keeps and opens.
xs_click "$tx" "$ty"
got=
for _ in $(seq 120); do
  since | grep -qF " GET /fizzup/upload/$title.physm 200 " && { got=1; break; }
  sleep 0.25
done
[[ -n $got ]] || xs_fail tile "a click on the first tile did not download '$title'"
kept=$FIZZMARSH_USER_DIR/temp/map.physm
for _ in $(seq 60); do
  cmp -s "$first" "$kept" && break
  sleep 0.25
done
cmp -s "$first" "$kept" || xs_fail tile "the game did not keep the level it downloaded ($kept)"
xs_wait_changed level 02-catalogue $((tx - 40)) $((ty - 30)) 80 60 30
sleep 1
xs_shot 03-level
since | grep -E "/fizzup/" >"$xs_out/game-requests.log" || true
kill -0 "$xs_game_pid" 2>/dev/null || xs_fail end "the game ended before the test did: $(tail -5 "$xs_work/game.err")"
echo "$xs_name: passed; the game listed the catalogue and downloaded '$title'; screenshots in $xs_out"
