"""The update server of the tests.

Usage: update_test_server.py FOLDER REQUEST_LOG [CERT KEY]

Listens on 127.0.0.1 at a free port and prints "Serving HTTP on 127.0.0.1 port N" as its
first line (with CERT and KEY: HTTPS). Paths:

  /files/NAME          FOLDER/NAME with its length, and a cookie set; when FOLDER holds
                       NAME.endless instead: bytes without a length until the client goes
  /redirect/NAME       302 to /files/NAME
  /redirect-http/NAME  302 to http://127.0.0.1:<this port>/files/NAME
  /redirect-endless/NAME
                       302 to /files/NAME, with a body without a length that goes on
                       until the client goes
  /redirect-announced/NAME
                       the same, announcing 1 TiB
  /slow/NAME           64 MiB announced, 16 KiB every 20 ms
  /endless/NAME        no length announced, 64 KiB at a time until the client goes
  /loop/NAME           302 to itself, for ever
  /chain/N/NAME        302 to /chain/N+1/NAME, for ever
  /hops/N/NAME         302 to /hops/N-1/NAME, and /hops/1/NAME to /files/NAME: N redirects
  /trickle/MS/NAME     60000 bytes announced, one byte every MS milliseconds
  /silent/NAME         nothing at all (not even a status line) for 60 s

Every request's path and headers go into REQUEST_LOG, one JSON object a line.
"""

import http.server
import json
import os
import ssl
import sys
import time

FOLDER, LOG = sys.argv[1], sys.argv[2]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def do_GET(self):
        with open(LOG, "a", encoding="utf-8") as log:
            log.write(json.dumps({"path": self.path, "headers": dict(self.headers)}) + "\n")
        kind, _, name = self.path.lstrip("/").partition("/")
        try:
            if kind == "files":
                path = os.path.join(FOLDER, os.path.basename(name))
                if os.path.isfile(path + ".endless"):
                    self.send_endless()
                else:
                    self.send_file(path)
            elif kind == "redirect":
                self.send_response(302)
                self.send_header("Location", "/files/" + name)
                self.end_headers()
            elif kind in ("redirect-endless", "redirect-announced"):
                self.send_response(302)
                self.send_header("Location", "/files/" + name)
                if kind == "redirect-announced":
                    self.send_header("Content-Length", str(1 << 40))
                self.end_headers()
                while True:
                    self.wfile.write(b"<p>moved</p>" * 4096)
            elif kind == "redirect-http":
                self.send_response(302)
                self.send_header(
                    "Location",
                    "http://127.0.0.1:%d/files/%s" % (self.server.server_port, name))
                self.end_headers()
            elif kind == "slow":
                self.send_response(200)
                self.send_header("Content-Length", str(64 << 20))
                self.end_headers()
                for _ in range(4096):
                    self.wfile.write(b"\x5a" * 16384)
                    self.wfile.flush()
                    time.sleep(0.02)
            elif kind == "endless":
                self.send_endless()
            elif kind == "loop":
                self.send_response(302)
                self.send_header("Location", "/loop/" + name)
                self.end_headers()
            elif kind == "chain":
                n, _, rest = name.partition("/")
                self.send_response(302)
                self.send_header("Location", "/chain/%d/%s" % (int(n) + 1, rest))
                self.send_header("Content-Length", "0")
                self.end_headers()
            elif kind == "hops":
                n, _, rest = name.partition("/")
                self.send_response(302)
                self.send_header(
                    "Location", "/files/" + rest if int(n) <= 1 else "/hops/%d/%s" % (int(n) - 1, rest))
                self.end_headers()
            elif kind == "trickle":
                every = int(name.partition("/")[0]) / 1000.0
                self.send_response(200)
                self.send_header("Content-Length", "60000")
                self.end_headers()
                self.wfile.flush()
                for _ in range(60000):
                    time.sleep(every)
                    self.wfile.write(b"t")
                    self.wfile.flush()
            elif kind == "silent":
                time.sleep(60)
            else:
                self.send_error(404)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass

    def send_endless(self):
        self.send_response(200)
        self.end_headers()
        for _ in range(4096):
            self.wfile.write(b"\xa5" * 65536)

    def send_file(self, path):
        if not os.path.isfile(path):
            self.send_error(404)
            return
        with open(path, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Set-Cookie", "z9k-session=secret; Path=/")
        self.end_headers()
        self.wfile.write(body)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
if len(sys.argv) == 5:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[3], sys.argv[4])
    server.socket = context.wrap_socket(server.socket, server_side=True)
print("Serving HTTP on 127.0.0.1 port %d" % server.server_port, flush=True)
server.serve_forever()
