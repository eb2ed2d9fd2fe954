#!/usr/bin/env bash
# fizzsim from the start of the game, with a level server that announces a newer version:
# a one-frame press of "1" pauses the menu's level and a later press of "3" resumes it, each
# acting exactly once; and when the intro ends the update panel stays in front of the main
# menu, so the pointer on its Update button hovers that button.
#
# usage: fizzsim_keys_update.sh FIZZSIM OUTDIR
set -euo pipefail
sim=$1 out=$2
command -v python3 >/dev/null || { echo "fizzsim_keys_update: python3 is missing"; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'if [[ -n ${pid:-} ]]; then kill "$pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT

# The server: a newer version, its description and the news; 404 for the rest.
printf '16' >"$work/onversion"
printf 'Version 16: a newer Fizzmarsh.' >"$work/updinfo"
printf 'Hello.' >"$work/news"
python3 "$(dirname "$0")/fixed_answers_server.py" "$work/port" /onversion.txt "$work/onversion" \
  /updinfo.txt "$work/updinfo" /news.txt "$work/news" &
pid=$!
for _ in $(seq 50); do [[ -s $work/port ]] && break; sleep 0.1; done
[[ -s $work/port ]] || { echo "fizzsim_keys_update: the server did not start"; exit 1; }

cat >"$work/script" <<'SCRIPT'
@160 key press 1
@175 key press 3
@185 move @cmdUpdate
SCRIPT
export FIZZMARSH_SERVER=http://127.0.0.1:$(cat "$work/port")/ FIZZMARSH_USER_DIR=$work/user XDG_CONFIG_HOME=$work/config
"$sim" --boot --width 1280 --height 800 --frames 200 --input "$work/script" --trace ui --every 1 \
  >"$out/trace.json"

python3 - "$out/trace.json" <<'PY'
import json, sys
lines = [json.loads(t) for t in open(sys.argv[1]) if t.startswith('{"frame"')]
# The speed after each frame, and where it changed.
changes, last = [], None
for line in lines:
    speed = line["ui"]["speed"]
    if speed != last:
        changes.append((line["frame"], speed))
        last = speed
problems = []
# Pressed before frame 160 runs, "1" pauses on that frame (the trace line of frame 161);
# "3", before frame 175, resumes on its own frame: one change each, nothing between.
if [s for _, s in changes] != [1, -1, 1]:
    problems.append("the speed went %s, not 1, -1, 1" % changes)
elif [f for f, _ in changes[1:]] != [161, 176]:
    problems.append("the speed changed at frames %s, not 161 and 176" % [f for f, _ in changes[1:]])
after = [l["ui"] for l in lines if l["frame"] > 186]
if not after or "update" not in after[0]["shown"] or "mainmenu" not in after[0]["shown"]:
    problems.append("after the intro the update panel and the main menu are not both shown: %s" % (after[:1],))
elif any(u["hover"] != "cmdUpdate" for u in after):
    problems.append("the pointer on the Update button hovers %s" % sorted({str(u["hover"]) for u in after}))
if problems:
    print("fizzsim_keys_update: " + "; ".join(problems))
    sys.exit(1)
print("fizzsim_keys_update: one press each paused and resumed; the update panel stays in front of the menu")
PY
