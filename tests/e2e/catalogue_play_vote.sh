#!/usr/bin/env bash
# The whole online round on the loopback interface: fizzserver starts on a free port, an
# author uploads a level through its upload page, and the game (fizzsim --boot, pointed at
# the server by FIZZMARSH_SERVER) opens the catalogue, plays the level to completion, goes
# back to the menu and votes 4 for fun and "medium" for difficulty. The server must have
# counted both votes, and the game must remember them.
#
# usage: catalogue_play_vote.sh FIZZSERVER FIZZSIM LEVEL OUTDIR
set -euo pipefail
server=$1 sim=$2 level=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
command -v python3 >/dev/null || { echo "catalogue_play_vote: python3 is missing"; exit 1; }
rm -rf "$out"
mkdir -p "$out"
trap 'if [[ -n ${pid:-} ]]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi' EXIT

"$server" --port 0 --data "$out/data" >"$out/server.out" 2>"$out/server.log" &
pid=$!
for _ in $(seq 100); do grep -q "listening on" "$out/server.out" 2>/dev/null && break; sleep 0.1; done
base=$(sed -n 's/^fizzserver listening on \(http:[^ ]*\)$/\1/p' "$out/server.out" | head -1)
[[ -n $base ]] || { echo "catalogue_play_vote: fizzserver did not start"; cat "$out/server.log"; exit 1; }

python3 "$here/upload_level.py" "$base" "Button Goal" "Fizzmarsh" 2 "$level" >"$out/upload.html" ||
  { echo "catalogue_play_vote: the upload was refused"; cat "$out/upload.html"; exit 1; }

# The player: the catalogue, its first tile, a thousand frames in play-edit (a vote needs
# that much play), Finalize; the dots complete the level; a click hurries the tally; the
# summary's Menu; four stars for fun, then the difficulty row's middle for "medium".
cat >"$out/script" <<'SCRIPT'
@160 click left @cmdPlayerLevels
@161 click left @tile0
@1170 click left @cmdFinalize
@1400 click left @lblTallyValue
@1560 click left @cmdCompleteMenu
@1570 move @pctFun4
@1571 click left @pctFun4
@1580 move @pctDiff2
@1581 click left @pctDiff2
SCRIPT
export FIZZMARSH_SERVER=$base FIZZMARSH_USER_DIR=$out/user XDG_CONFIG_HOME=$out/config
"$sim" --boot --record --width 1280 --height 800 --frames 1600 --input "$out/script" --trace ui --every 10 \
  >"$out/run.json" 2>"$out/run.err" || { echo "catalogue_play_vote: fizzsim failed"; cat "$out/run.err"; exit 1; }

grep -q '"levelcomplete":true' "$out/run.json" || { echo "catalogue_play_vote: the level was never completed"; exit 1; }
grep -q '"mode":"usermade"' <(tail -n 1 "$out/run.json") ||
  { echo "catalogue_play_vote: the vote did not lead back to the catalogue"; tail -n 1 "$out/run.json"; exit 1; }

"$server" admin list --data "$out/data" >"$out/list.txt"
# id, name, author, rating, difficulty, votes
grep -qP '^1\tButton Goal\tFizzmarsh\t4\tmedium\t1$' "$out/list.txt" ||
  { echo "catalogue_play_vote: the server did not count the votes"; cat "$out/list.txt"; exit 1; }
grep -q "GET /fizzup/incr.php 200" "$out/server.log" ||
  { echo "catalogue_play_vote: no vote request in the server's log"; tail "$out/server.log"; exit 1; }
grep -rq "UserCreatedVV" "$out/config" && grep -rq "UserCreatedHH" "$out/config" ||
  { echo "catalogue_play_vote: the game does not remember the votes"; exit 1; }
echo "catalogue_play_vote: uploaded, opened from the catalogue, completed, voted 4 and medium, counted"
