#!/usr/bin/env bash
# End to end: a level uploaded from the map editor of the real game on a virtual display
# with a window manager. fizzserver starts on a free port behind a small relay that holds
# each upload until the test lets it go (a slow line), and the game, pointed at the relay by
# FIZZMARSH_SERVER, goes main menu -> Map Editor -> File -> Level Properties; a title and an
# author are typed and Upload pressed. While the relay holds the upload the window must keep
# drawing and show the progress line; then the server's answer comes in a message box, and
# the catalogue must hold the level. A screenshot of every step is kept in OUTDIR.
#
# usage: upload_window.sh FIZZMARSH FIZZSIM FIZZSERVER OUTDIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
xs_name=upload_window
source "$here/x_session.sh"
xs_enter_display "$0" "$@"
game=$1 sim=$2 server=$3 xs_out=$4
command -v python3 >/dev/null || { echo "$xs_name: python3 is missing"; exit 1; }

xs_prepare
stop_all() {
  xs_stop
  local p
  for p in ${relay_pid:-} ${server_pid:-}; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  rm -rf "$xs_work"
}
trap stop_all EXIT
log=$xs_out/server.log

xs_start_fizzserver "$server" "$xs_work/data" "$log" "$xs_work/server.out"
server_pid=$xs_server_pid base=$xs_server_base

# The relay: every request passed on to fizzserver as it came, an upload only once the file
# "release" exists (a minute at most).
cat >"$xs_work/relay.py" <<'PY'
import http.server, os, sys, time, urllib.error, urllib.request
target, release = sys.argv[1], sys.argv[3]
class Relay(http.server.BaseHTTPRequestHandler):
    def relay(self, body=None):
        path = self.path.split("://", 1)[-1].split("/", 1)[-1] if "://" in self.path else self.path.lstrip("/")
        headers = {k: v for k, v in self.headers.items() if k.lower() in ("content-type", "accept")}
        for _ in range(600):
            if body is None or os.path.exists(release):
                break
            time.sleep(0.1)
        request = urllib.request.Request(target + path, data=body, headers=headers, method=self.command)
        try:
            with urllib.request.urlopen(request, timeout=10) as answer:
                status, payload, kind = answer.status, answer.read(), answer.headers.get("Content-Type", "")
        except urllib.error.HTTPError as e:
            status, payload, kind = e.code, e.read(), e.headers.get("Content-Type", "")
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(payload)))
        self.end_headers()
        self.wfile.write(payload)
    def do_GET(self):
        self.relay()
    def do_POST(self):
        self.relay(self.rfile.read(int(self.headers.get("Content-Length", "0"))))
    def log_message(self, *args):
        pass
relay = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Relay)
with open(sys.argv[2], "w") as f:
    f.write(str(relay.server_address[1]))
relay.serve_forever()
PY
python3 "$xs_work/relay.py" "$base" "$xs_work/relay.port" "$xs_work/release" &
relay_pid=$!
for _ in $(seq 50); do [[ -s $xs_work/relay.port ]] && break; sleep 0.1; done
[[ -s $xs_work/relay.port ]] || xs_fail relay "the relay did not start"
export FIZZMARSH_SERVER=http://127.0.0.1:$(cat "$xs_work/relay.port")/

xs_start_wm
xs_start_game "$game"
xs_shot 00-window

# Where the controls are: the game's own layout at this window's size.
cat >"$xs_work/script" <<'SCRIPT'
@160 click left @cmdMapEditor
@170 click left @mnuFile
@180 click left @mnuLevelProperties
SCRIPT
XDG_CONFIG_HOME=$xs_work/sim-config FIZZMARSH_USER_DIR=$xs_work/sim-user \
  xs_layout "$sim" "$xs_work/script" 200
centres=$(xs_centres cmdMapEditor 155 mnuFile 175 mnuLevelProperties 175 txtMapTitle 195 txtAuthor 195 cmdUpload 195) ||
  xs_fail layout "fizzsim did not open Level Properties as the player will: $centres"
read -r ex ey fx fy lx ly tx ty ax ay ux uy <<<"$centres"

# 1. The map editor, once the intro is over: its menu bar replaces the main menu.
sleep 4
xs_shot 01-main-menu
deadline=$((SECONDS + 60))
until xs_differs 01-main-menu 0 0 "$XS_W" 40; do
  ((SECONDS < deadline)) || xs_fail map-editor "Map Editor did not open the editor"
  xs_click "$ex" "$ey"
  sleep 2
done
xs_shot 02-map-editor

# 2. File > Level Properties, a title and an author.
xs_click "$fx" "$fy"
sleep 1
xs_click "$lx" "$ly"
sleep 1
title="Window Upload" author="Xvfb Author"
for field in "$tx $ty $title" "$ax $ay $author"; do
  read -r x y text <<<"$field"
  xs_click "$x" "$y"
  sleep 0.3
  xdotool key ctrl+a
  xdotool type --delay 60 "$text"
  sleep 0.5
done
xs_shot 03-properties

# 3. Upload: the relay holds it, the window draws on and says so.
xs_click "$ux" "$uy"
sleep 2
xs_shot 04-uploading
kill -0 "$xs_game_pid" 2>/dev/null || xs_fail progress "the game ended"
# The window drew on meanwhile: the dots falling from New Map's spout (below the panel)
# move between two shots.
sleep 1
xs_shot 04-uploading-later
xs_differs 04-uploading 300 515 300 170 || xs_fail progress "the window stood still while the upload ran"
touch "$xs_work/release"

# 4. The answer.
stored=
for _ in $(seq 60); do
  grep -q "POST /fizzup/upload.html 200" "$log" && { stored=1; break; }
  sleep 0.25
done
[[ -n $stored ]] || xs_fail answer "the server did not store the upload: $(tail -3 "$log")"
sleep 1.5
xs_shot 05-answer
"$server" admin list --data "$xs_work/data" >"$xs_out/catalogue.txt"
grep -qP "^1\t$title\t$author\t" "$xs_out/catalogue.txt" || xs_fail catalogue "the catalogue lacks the level: $(cat "$xs_out/catalogue.txt")"
kill -0 "$xs_game_pid" 2>/dev/null || xs_fail end "the game ended before the test did: $(tail -5 "$xs_work/game.err")"
echo "$xs_name: passed; '$title' by '$author' is in the catalogue; screenshots in $xs_out"
