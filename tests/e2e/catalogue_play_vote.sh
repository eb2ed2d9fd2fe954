#!/usr/bin/env bash
# The whole online round on the loopback interface: fizzserver starts on a free port, an
# author uploads a level through its upload page, two other players (other loopback
# addresses) vote 5 and 2 for fun, and the game (fizzsim --boot, pointed at the server by
# FIZZMARSH_SERVER) opens the catalogue, plays the level to completion, goes back to the
# menu and votes 4 for fun and "medium" for difficulty. The server must have counted both
# votes, and the game must remember them; its catalogue shows the new average (5 + 2 + 4) / 3
# at once, and reads the server's again when the player opens it next.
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

# Two fun votes from other players, each from an address of its own.
python3 - "$base" <<'PY' || { echo "catalogue_play_vote: the other players' votes failed"; exit 1; }
import http.client, sys, urllib.parse
url = urllib.parse.urlsplit(sys.argv[1])
for address, fun in (("127.0.0.2", 5), ("127.0.0.3", 2)):
    c = http.client.HTTPConnection(url.hostname, url.port, source_address=(address, 0), timeout=10)
    c.request("GET", "/fizzup/incr.php?id=1&v=%d" % fun)
    if c.getresponse().status != 200:
        sys.exit(1)
c = http.client.HTTPConnection(url.hostname, url.port, timeout=10)
c.request("GET", "/fizzup/index.php")
if " : 3.5 : " not in c.getresponse().read().decode():
    sys.exit(1)
PY

# The player: the catalogue, its first tile, a thousand frames in play-edit (a vote needs
# that much play), Finalize; the dots complete the level; a click hurries the tally; the
# summary's Menu; four stars for fun, then the difficulty row's middle for "medium". Then
# the menu and the catalogue again.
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
@1610 click left @cmdMenu
@1640 click left @cmdPlayerLevels
SCRIPT
export FIZZMARSH_SERVER=$base FIZZMARSH_USER_DIR=$out/user XDG_CONFIG_HOME=$out/config
"$sim" --boot --record --width 1280 --height 800 --frames 1660 --input "$out/script" --trace ui --trace controls \
  --every 10 >"$out/run.json" 2>"$out/run.err" || { echo "catalogue_play_vote: fizzsim failed"; cat "$out/run.err"; exit 1; }
# rating FRAME: the first tile's rating as the catalogue shows it at that frame.
rating() {
  python3 - "$out/run.json" "$1" <<'PY'
import json, sys
for t in open(sys.argv[1]):
    if t.startswith('{"frame":%s,' % sys.argv[2]):
        print(next((c["caption"] for c in json.loads(t)["controls"] if c["name"] == "lblCatRating0"), "none"))
PY
}
[[ $(rating 1600) == 3.667 ]] ||
  { echo "catalogue_play_vote: after the vote the catalogue shows $(rating 1600), not 3.667"; exit 1; }
# The read above, the game's first and its second after the vote.
[[ $(grep -c "GET /fizzup/index.php 200" "$out/server.log") == 3 ]] ||
  { echo "catalogue_play_vote: the catalogue was not read once more when opened after the vote"; exit 1; }
[[ $(rating 1650) == 3.667 ]] ||
  { echo "catalogue_play_vote: read again, the catalogue shows $(rating 1650), not the server's 3.667"; exit 1; }

grep -q '"levelcomplete":true' "$out/run.json" || { echo "catalogue_play_vote: the level was never completed"; exit 1; }
grep -q '"mode":"usermade"' <(tail -n 1 "$out/run.json") ||
  { echo "catalogue_play_vote: the vote did not lead back to the catalogue"; tail -n 1 "$out/run.json"; exit 1; }

"$server" admin list --data "$out/data" >"$out/list.txt"
# id, name, author, rating, difficulty, votes
grep -qP '^1\tButton Goal\tFizzmarsh\t3.667\tmedium\t3$' "$out/list.txt" ||
  { echo "catalogue_play_vote: the server did not count the votes"; cat "$out/list.txt"; exit 1; }
grep -q "GET /fizzup/incr.php 200" "$out/server.log" ||
  { echo "catalogue_play_vote: no vote request in the server's log"; tail "$out/server.log"; exit 1; }
grep -rq "UserCreatedVV" "$out/config" && grep -rq "UserCreatedHH" "$out/config" ||
  { echo "catalogue_play_vote: the game does not remember the votes"; exit 1; }
echo "catalogue_play_vote: uploaded, opened from the catalogue, completed, voted 4 and medium, counted and shown"
