"""A level server of fixed answers on 127.0.0.1 for fizzsim scripts.

usage: fixed_answers_server.py PORTFILE [PATH FILE]...
Answers GET PATH (the query left out) with FILE's bytes and 404 for anything else; writes
the port it listens on to PORTFILE; ends after two minutes at most.
"""
import http.server
import sys
import urllib.parse

bodies = {path: open(file, "rb").read() for path, file in zip(sys.argv[2::2], sys.argv[3::2])}


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        path = urllib.parse.urlsplit(self.path).path if "://" in self.path else self.path
        body = bodies.get(path.split("?")[0])
        self.send_response(200 if body is not None else 404)
        self.send_header("Content-Length", str(len(body or b"")))
        self.end_headers()
        self.wfile.write(body or b"")

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
with open(sys.argv[1], "w") as f:
    f.write(str(server.server_address[1]))
server.timeout = 0.2
for _ in range(600):
    server.handle_request()
