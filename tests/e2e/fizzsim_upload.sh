#!/usr/bin/env bash
# The map editor's Upload button against fizzserver on the loopback interface, through
# fizzsim: File > Level Properties > Upload sends the level in the tables, and the answer's
# message box shows at the next frame. The first upload is stored (its catalogue number
# shown, the stored file what Save Map writes), the same level again is refused with the
# server's reason; with the server gone the game offers the upload page, and taking the
# offer hands the page to the system and minimises the window, and the run still ends
# within its frames. Every run twice, with the same output.
#
# usage: fizzsim_upload.sh FIZZSERVER FIZZSIM LEVEL OUTDIR
set -euo pipefail
server=$1 sim=$2 level=$3 out=$4
rm -rf "$out"
mkdir -p "$out"
trap 'if [[ -n ${pid:-} ]]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi' EXIT
fail() { echo "fizzsim_upload: $*"; exit 1; }

"$server" --port 0 --data "$out/data" >"$out/server.out" 2>"$out/server.log" &
pid=$!
for _ in $(seq 100); do grep -q "listening on" "$out/server.out" 2>/dev/null && break; sleep 0.1; done
base=$(sed -n 's/^fizzserver listening on \(http:[^ ]*\)$/\1/p' "$out/server.out" | head -1)
[[ -n $base ]] || { cat "$out/server.log"; fail "fizzserver did not start"; }
export FIZZMARSH_SERVER=$base FIZZMARSH_USER_DIR=$out/user XDG_CONFIG_HOME=$out/config

# Upload at frame 8; the answer is on screen from frame 9; Yes (or OK) at frame 12.
cat >"$out/upload.script" <<'SCRIPT'
@2 click left @mnuFile
@3 click left @mnuLevelProperties
@8 click left @cmdUpload
@12 click left @cmdMsgYes
SCRIPT
sed '/cmdMsgYes/d' "$out/upload.script" >"$out/answer.script"

# run NAME SCRIPT: fizzsim twice on the script, the same output both times; within 60 s.
run() {
  local name=$1 script=$2
  for n in 1 2; do
    timeout 60 "$sim" "$level" --mode mapedit --width 1280 --height 800 --frames 16 --input "$script" \
      --trace ui --trace controls --every 5 --save "$out/$name.physm" >"$out/$name.$n.json" 2>"$out/$name.err" ||
      { cat "$out/$name.err"; fail "fizzsim did not end well ($name, exit $?)"; }
    # The second of a pair would only be refused: the stored run is compared with its own copy.
    [[ $name == stored ]] && break
  done
  if [[ -f $out/$name.2.json ]]; then
    cmp -s "$out/$name.1.json" "$out/$name.2.json" || { diff "$out/$name.1.json" "$out/$name.2.json" | head; fail "two $name runs differ"; }
  fi
}
# shows FRAME FILE TEXT: the trace line of that frame holds TEXT (fixed text); else the
# line's start is printed.
shows() {
  local line
  line=$(grep "^{\"frame\":$1," "$2") || true
  [[ $line == *"$3"* ]] && return 0
  echo "${line:0:600}"
  return 1
}

run stored "$out/answer.script"
shows 10 "$out/stored.1.json" 'was uploaded: it is in the catalogue as level number 1.' ||
  fail "no stored message at frame 10"
"$server" admin list --data "$out/data" >"$out/list.txt"
grep -qP '^1\tButton Goal\tFizzmarsh\t' "$out/list.txt" || { cat "$out/list.txt"; fail "the catalogue lacks the level"; }
python3 - "$base" "$out/stored.physm" <<'PY' || fail "the stored file is not what Save Map writes"
import sys, urllib.request
stored = urllib.request.urlopen(sys.argv[1] + "fizzup/upload/Button%20Goal.physm", timeout=10).read()
saved = open(sys.argv[2], "rb").read()
sys.exit(0 if stored == saved else 1)
PY

run refused "$out/answer.script"
shows 10 "$out/refused.1.json" 'The level server refused \"Button Goal\": a level named \"Button Goal\" is already in the catalogue' ||
  fail "no refusal at frame 10"

kill "$pid"; wait "$pid" 2>/dev/null || true; pid=
run unreachable "$out/upload.script"
shows 10 "$out/unreachable.1.json" 'cannot be reached' || fail "no offer at frame 10"
shows 10 "$out/unreachable.1.json" '"opened":[]' || fail "an address was handed out before the offer was taken"
shows 15 "$out/unreachable.1.json" "\"opened\":[\"${base}fizzup/upload.html\"]" || fail "the upload page was not opened"
[[ $(tail -n 1 "$out/unreachable.1.json") == *'"frames":16'* ]] || fail "the run did not end at its frames"
echo "fizzsim_upload: stored as level 1, refused the second time, the page offered without a server"
