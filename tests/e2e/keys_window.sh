#!/usr/bin/env bash
# End to end: the speed keys in the real game, in a window framed by a window manager on a
# virtual display. Quick taps (down and up 12 ms apart, as a keyboard gives them) and long
# holds of 1, 2, 3, 4 and P each change the speed exactly once; the game says each change
# of speed on its standard output (FIZZMARSH_SPEED_TRACE). Then the volume icons at the
# bottom right are shown at two volumes each, in screenshots.
#
# usage: keys_window.sh FIZZMARSH LEVEL OUTDIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
xs_name=keys_window
source "$here/x_session.sh"
xs_enter_display "$0" "$@"
game=$1 level=$2 xs_out=$3

xs_prepare
trap 'xs_stop; rm -rf "$xs_work"' EXIT
settings=$XDG_CONFIG_HOME/fizzmarsh/settings.ini
mkdir -p "$(dirname "$settings")"
printf '[Fizzmarsh\\Settings]\nfullscreen=0\nvolume=30\nmvolume=100\n' >"$settings"
# No level server: the version check fails at once on a closed loopback port.
export FIZZMARSH_SPEED_TRACE=1 FIZZMARSH_SERVER=http://127.0.0.1:9/
xs_start_wm
xs_start_game "$game" "$level"
trace=$xs_work/game.out

# speeds: the speeds the game has said so far, one a line.
speeds() { sed -n 's/^{"frame":[0-9]*,"speed":\(-\?[0-9]\)}$/\1/p' "$trace"; }
# expect_speeds STEP S...: within 20 s the game has said exactly these speeds, in order. A
# key that acted twice says one more (and a toggle's second act undoes the first).
expect_speeds() {
  local step=$1 deadline=$((SECONDS + 20)) now
  shift
  local want="$*"
  while ((SECONDS < deadline)); do
    now=$(speeds | tr '\n' ' ' | sed 's/ $//')
    [[ $now == "$want" ]] && return 0
    # More speeds than asked for, or other ones: no waiting mends that.
    local n_now n_want
    n_now=$(wc -w <<<"$now") n_want=$(wc -w <<<"$want")
    ((n_now > n_want)) && break
    [[ -n $now && $want != "$now"* ]] && break
    sleep 0.1
  done
  xs_shot "failed-$step"
  xs_fail "$step" "the speeds said were '$(speeds | tr '\n' ' ')', not '$want'"
}

expect_speeds start 1  # play-edit of the level runs at normal speed
xs_shot 00-play-edit

# key KEY tap|hold: as a keyboard gives it, in one xdotool run so the gap is the one asked.
key() {
  local gap=0.012
  [[ $2 == hold ]] && gap=0.5
  xdotool keydown "$1" sleep "$gap" keyup "$1"
}

# Each step: the key, tap or hold, the speed it must lead to (pausing again resumes the
# speed from before the pause).
steps=(
  "1 tap -1" "1 tap 1" "4 tap 2" "p tap -1" "p tap 2" "2 tap 0" "3 tap 1"
  "1 hold -1" "1 hold 1" "2 hold 0" "4 hold 2" "p hold -1" "3 hold 1" "4 tap 2"
)
said=(1)
n=0
for step in "${steps[@]}"; do
  read -r k how speed <<<"$step"
  n=$((n + 1))
  key "$k" "$how"
  said+=("$speed")
  expect_speeds "$(printf '%02d' "$n")-$how-$k" "${said[@]}"
  # The next key comes after a frame has seen none down (a slow frame is 60 ms), as a
  # player's separate presses do: one key let go and the next pressed within the same
  # frame reads as one key held, by the speed keys' rule.
  sleep 0.2
done
echo "$xs_name: ${SECONDS}s ${#steps[@]} taps and holds each changed the speed once: ${said[*]}"
xs_shot 01-after-the-keys

# The volume icons: sound at 30 and music at 100 from the settings, then each dragged to
# another volume (sound 80, music 20). The bars light up to the volume.
icons() { convert "$xs_out/$1.png" -crop "210x30+$((XS_X + XS_W - 205))+$((XS_Y + XS_H - 30))" +repage "$xs_out/$1-icons.png"; }
xs_shot 02-volumes-30-100
icons 02-volumes-30-100
top=$((XS_H - 12))
xs_drag $((XS_W - 200 + 10)) "$top" $((XS_W - 200 + 72)) "$top"
xs_drag $((XS_W - 100 + 80)) "$top" $((XS_W - 100 + 18)) "$top"
deadline=$((SECONDS + 20))
until grep -q '^volume=80' "$settings" && grep -q '^mvolume=20' "$settings"; do
  ((SECONDS < deadline)) || xs_fail volumes "the dragged volumes were not written: $(grep volume "$settings" | tr '\n' ' ')"
  sleep 0.2
done
# The pointer leaves the icons, so no hint covers them in the picture.
xdotool mousemove --sync $((XS_X + XS_W / 2)) $((XS_Y + XS_H / 2))
xs_wait_changed volumes 02-volumes-30-100 $((XS_W - 200)) $((XS_H - 24)) 190 24 10
sleep 0.3
xs_shot 03-volumes-80-20
icons 03-volumes-80-20
echo "$xs_name: ${SECONDS}s the volume icons at two volumes each: $xs_out/02-volumes-30-100-icons.png, $xs_out/03-volumes-80-20-icons.png"
