#!/usr/bin/env bash
# End to end: the first campaign level played with the mouse alone in the real game, in a
# window framed by a window manager on a virtual display. Main menu -> Campaign -> the
# first tile of the task menu (the first level, in play-edit) -> the palette's block armed
# and dragged out into the level as the reference solution places it -> Finalize -> the
# tally, hurried by a click -> the summary's Menu -> the task menu again. The record the
# game writes in the player's "saves" must show the level completed with one block and the
# medals its scores earn; a screenshot of every step is kept in OUTDIR.
#
# usage: campaign_mouse.sh FIZZMARSH FIZZSIM OUTDIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
xs_name=campaign_mouse
source "$here/x_session.sh"
xs_enter_display "$0" "$@"
game=$1 sim=$2 xs_out=$3

xs_prepare
trap 'xs_stop; rm -rf "$xs_work"' EXIT
settings=$XDG_CONFIG_HOME/fizzmarsh/settings.ini
record="$FIZZMARSH_USER_DIR/saves/task1\$_\$simplepuzzle01.sav"

# A player who keeps the game in a window: the manager frames it, and the frame's title
# pushes the client area down and past the screen's bottom until the window is made to fit.
mkdir -p "$(dirname "$settings")"
printf '[Fizzmarsh\\Settings]\nfullscreen=0\n' >"$settings"
xs_start_wm
xs_start_game "$game"
xs_shot 00-window

# The level's reference solution is one solid block, 220 x 100 with its corner at (540,240)
# of the level; the level's view (vx -512, vy -384) puts the level's origin at the middle
# of the window less (512,384).
ox=$((XS_W / 2 - 512)) oy=$((XS_H / 2 - 384))
bx1=$((ox + 540)) by1=$((oy + 240)) bx2=$((ox + 760)) by2=$((oy + 340))

# Where the controls are: the game's own layout at this window's size, asked of fizzsim
# playing the same level the same way (in a folder of its own: no record reaches ours).
cat >"$xs_work/script" <<SCRIPT
@200 click left @cmdCampaign
@230 move @tile0
@240 click left @tile0
@260 click left @pal0
@262 down left $bx1 $by1
@264 move $bx2 $by2
@266 up left $bx2 $by2
@270 click left @cmdFinalize
@400 click left @lblTallyValue
@560 click left @cmdCompleteMenu
SCRIPT
XDG_CONFIG_HOME=$xs_work/sim-config FIZZMARSH_USER_DIR=$xs_work/sim-user \
  xs_layout "$sim" "$xs_work/script" 600
# By frame: the main menu, the task menu, the level, its Finalize, the tally, the summary
# and the task menu again.
centres=$(xs_centres cmdCampaign 195 tile0 235 pal0 255 cmdFinalize 268 lblTallyValue 395 cmdCompleteMenu 555 \
  tile0 595) || xs_fail layout "fizzsim did not play the level through as the player will: $centres"
read -r cx cy tx ty px py fx fy lx ly mx my tx2 ty2 <<<"$centres"

setting() { grep -sE "^$1=" "$settings" | tail -1 | cut -d= -f2; }
# The settings file is replaced at every write: its time and inode tell a new write.
stamp() { stat -c '%.9Y %i' "$settings" 2>/dev/null || echo none; }

# 1. The main menu shows once the intro is over, sooner or later on a loaded machine:
# until the task menu answers (it writes the task it shows), press Campaign again.
step=main-menu-campaign
opened=
deadline=$((SECONDS + 90))
while ((SECONDS < deadline)); do
  sleep 1
  xs_shot 01-main-menu
  xs_click "$cx" "$cy"
  for _ in $(seq 10); do
    [[ $(setting lasttask) == 0 ]] && { opened=1; break; }
    sleep 0.2
  done
  [[ -n $opened ]] && break
done
[[ -n $opened ]] || xs_fail $step "Campaign did not open the task menu (no lasttask=0 written)"
# The task menu is drawn over the menu: wait until the first tile's place shows it.
xs_wait_changed task-menu 01-main-menu $((tx - 40)) $((ty - 30)) 80 60 30
sleep 0.5
xs_shot 02-task-menu

# 2. The first tile opens the first level in play-edit: the palette appears.
xs_click "$tx" "$ty"
xs_wait_changed first-level 02-task-menu $((px - 40)) $((py - 30)) 80 60 60
sleep 1
xs_shot 03-level

# 3. The palette's block is armed by a click on its cell, then dragged out in the level
# from the block's corner to the opposite one.
xs_click "$px" "$py"
sleep 0.5
xs_shot 04-palette-armed
xs_drag "$bx1" "$by1" "$bx2" "$by2"
xs_wait_changed place-block 03-level $((bx1 + 20)) $((by1 + 20)) 180 60 30
sleep 0.5
xs_shot 05-block-placed

# 4. Finalize: the level runs, the stream turns on the block, the goal lights and the
# level completes, which writes the record and starts the tally.
xs_click "$fx" "$fy"
sleep 1
xs_shot 06-finalized
for _ in $(seq 120); do
  [[ -s $record ]] && break
  sleep 0.5
done
[[ -s $record ]] || xs_fail finalize "the level was not completed within 60 s (no record $record)"
sleep 1
xs_shot 07-tally

# 5. A click on the tally hurries it; the summary follows with its Menu button, which leads
# back to the task menu (it writes the shown task again). A click on Menu's place before
# the summary shows lands on the tally and only hurries it more: press until it answers.
xs_click "$lx" "$ly"
before=$(stamp)
back=
deadline=$((SECONDS + 60))
while ((SECONDS < deadline)); do
  sleep 1
  xs_shot 08-summary
  xs_click "$mx" "$my"
  for _ in $(seq 10); do
    [[ $(stamp) != "$before" && $(setting lasttask) == 0 ]] && { back=1; break; }
    sleep 0.2
  done
  [[ -n $back ]] && break
done
[[ -n $back ]] || xs_fail summary-menu "the summary's Menu did not lead back to the task menu"
xs_wait_changed task-menu-again 08-summary $((tx2 - 40)) $((ty2 - 30)) 80 60 30
sleep 0.5
xs_shot 09-task-menu-again

# The record: besttime, bestents, besteff, timemedal, entsmedal, effmedal, then CR LF. One
# block is one entity; the time and the share of dots kept depend on how soon the block
# came after the level opened, but each medal must be the one its score earns against the
# level's goals (gold, silver, pass; -123 none), and the time within the pass goal.
fields=$(tr -d '\r\n' <"$record")
[[ $(tail -c 2 "$record" | od -An -tx1 | tr -d ' ') == 0d0a ]] || xs_fail record "the record does not end in CR LF"
IFS=, read -r besttime bestents besteff timemedal entsmedal effmedal extra <<<"$fields"
for n in "$besttime" "$bestents" "$besteff" "$timemedal" "$entsmedal" "$effmedal"; do
  [[ $n =~ ^-?[0-9]+$ ]] || xs_fail record "not six whole numbers: $fields"
done
[[ -z $extra ]] || xs_fail record "more than six numbers: $fields"
level_file=$(dirname "$game")/levels/task1/simplepuzzle01.physm
goals() { grep -oE "!$1#[0-9]+,[0-9]+,[0-9]+" "$level_file" | head -1 | cut -d'#' -f2 | tr ',' ' '; }
# medal SCORE HIGHER_IS_BETTER GOLD SILVER PASS
medal() {
  local m=-123 i=3 goal
  for goal in $5 $4 $3; do
    if { (($2)) && (($1 >= goal)); } || { ! (($2)) && (($1 <= goal)); }; then m=$i; fi
    i=$((i - 1))
  done
  echo "$m"
}
read -r tg ts tp < <(goals time) && read -r eg es ep < <(goals eff) && read -r ng ns np < <(goals ents) ||
  xs_fail record "the level's goals could not be read from $level_file"
((bestents == 1)) || xs_fail record "one block placed, $bestents entities counted: $fields"
((besttime >= 0 && besttime <= tp)) || xs_fail record "the time is outside 0..$tp s: $fields"
((besteff >= 0 && besteff <= 100)) || xs_fail record "the efficiency is outside 0..100: $fields"
[[ $timemedal == $(medal "$besttime" 0 $tg $ts $tp) && $entsmedal == $(medal "$bestents" 0 $ng $ns $np) &&
   $effmedal == $(medal "$besteff" 1 $eg $es $ep) ]] ||
  xs_fail record "the medals do not follow the goals (time $tg,$ts,$tp; entities $ng,$ns,$np; efficiency $eg,$es,$ep): $fields"
cp "$record" "$xs_out/record.sav"
kill -0 "$xs_game_pid" 2>/dev/null || xs_fail end "the game ended before the test did: $(tail -5 "$xs_work/game.err")"
echo "$xs_name: passed; record $fields; screenshots in $xs_out"
