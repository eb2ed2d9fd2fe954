#!/usr/bin/env bash
# fizzsim against a small level server on the loopback address: a script clicks the player
# levels, a catalogue tile one frame after the catalogue was asked for, and leaves the level
# after a thousand frames, so the vote panel is up; twice, with the same output. This is
# what the answers' determinism promises: an answer shows at the frame after its request.
#
# usage: fizzsim_online.sh FIZZSIM LEVEL OUTDIR
set -euo pipefail
sim=$1 level=$2 out=$3
command -v python3 >/dev/null || { echo "fizzsim_online: python3 is missing"; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'if [[ -n ${pid:-} ]]; then kill "$pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT

# The server: answers by the path after the address, 404 for the rest; writes its port.
printf '3 : Bubble Run : ann : 4.5 : easy<br>\r\n7 : Steel Maze : bob : 2 : hard<br>\r\n' >"$work/index"
python3 "$(dirname "$0")/fixed_answers_server.py" "$work/port" /fizzup/index.php "$work/index" \
  /fizzup/upload/Bubble%20Run.physm "$level" &
pid=$!
for _ in $(seq 50); do [[ -s $work/port ]] && break; sleep 0.1; done
[[ -s $work/port ]] || { echo "fizzsim_online: the server did not start"; exit 1; }

cat >"$work/script" <<'SCRIPT'
@160 click left @cmdPlayerLevels
@161 click left @tile0
@1170 click left @cmdMenu
@1172 move @pctFun4
SCRIPT
export FIZZMARSH_SERVER=http://127.0.0.1:$(cat "$work/port")/ FIZZMARSH_USER_DIR=$work/user XDG_CONFIG_HOME=$work/config
for run in 1 2; do
  rm -rf "$work/user" "$work/config"
  "$sim" --boot --width 1280 --height 800 --frames 1175 --input "$work/script" --trace controls --every 1175 \
    --png "$out/vote.png" --at 1174 >"$work/run$run.json"
done
cmp -s "$work/run1.json" "$work/run2.json" || { echo "fizzsim_online: two runs differ"; diff "$work/run1.json" "$work/run2.json" | head; exit 1; }
grep -q '"mode":"menu"' "$work/run1.json" || { echo "fizzsim_online: not back from the level"; tail -c 300 "$work/run1.json"; exit 1; }
grep -q '"name":"vote"' "$work/run1.json" || { echo "fizzsim_online: no vote panel in the trace"; exit 1; }
echo "fizzsim_online: the catalogue, the level and the vote panel at the frames the script named"
