#!/usr/bin/env python3
"""A local stand-in for the Pomvex cross-promotion service, for tests and manual runs.

    python3 tools/pomvex_test_server.py --port 0 --record requests.txt

The first line on stdout is "listening on PORT". Every request is appended to the record file
as "METHOD PATH" before it is answered. Fault modes come from a path prefix
(/fault/NAME/api/...), from --mode, or from GET /control/mode/NAME (which sets the mode of
every later request without a prefix):

    normal              the regular answers
    404, 500            that HTTP status
    notjson             a 200 body that is not JSON
    nofields            JSON without the expected fields
    notimage            the start-screen "image" points at a body that is not a picture
    bomb                the picture is a whole PNG of a few bytes that claims 40000x40000
    fakepng             the picture starts like a PNG and then is not one
    oversized           a 5 MiB body with its Content-Length
    oversized-stream    a 5 MiB body without a length, ended by closing the connection
    hang                never answers; holds the connection until the client goes away
    trickle             the regular answers, one byte every 0.1 s
    nested              the answers are 1.9 M "[" then as many "]" (3.8 MB, under the body limit)
    nested-object       the answers nest 600,000 objects: {"a":{"a":...}}
    wide                the answers are one array of 1.9 M numbers
    svg-circles         the picture is a 3.48 MB SVG of 120,000 circles declaring 100x100
    svg-deep            the picture is an SVG of 50,000 nested groups
    svg-huge            the picture is a small SVG declaring 100000x100000
    svg-filters         the picture is an SVG of 2,000 blurred shapes declaring 2000x2000
    svg-heavy           the picture is an SVG just within the game's budget: 150 shapes each
                        covering all of its 1024x1024
    svg-path            the picture is one SVG path of 50,000 segments across 1024x1024

Other paths: /images/NAME.png (a small PNG), /redirect?to=ADDRESS (302 to ADDRESS),
/loop/N (redirects to /loop/N+1 forever). The server binds 127.0.0.1 only and stops on
SIGTERM, SIGINT or end of stdin (unless --ignore-stdin).
"""

import argparse
import json
import select
import signal
import socket
import struct
import sys
import threading
import urllib.parse
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

MODES = (
    "normal",
    "404",
    "500",
    "notjson",
    "nofields",
    "notimage",
    "bomb",
    "fakepng",
    "oversized",
    "oversized-stream",
    "hang",
    "trickle",
    "nested",
    "nested-object",
    "wide",
    "svg-circles",
    "svg-deep",
    "svg-huge",
    "svg-filters",
    "svg-path",
    "svg-heavy",
)
NESTED_DEPTH = 1_900_000
TRICKLE_SECONDS = 0.1  # between two bytes of a trickled answer
OVERSIZED_BYTES = 5 * 1024 * 1024
CHUNK_BYTES = 64 * 1024
CAPTIONS = {"eng": "Play Brightfall", "rus": "Играй в Brightfall"}


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def make_bomb_png(side=40000):
    """A structurally whole PNG whose header claims side x side pixels: one empty data chunk."""
    header = struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0)
    return (
        b"\x89PNG\r\n\x1a\n"
        + png_chunk(b"IHDR", header)
        + png_chunk(b"IDAT", zlib.compress(b"\0" * 64))
        + png_chunk(b"IEND", b"")
    )


def make_png(width=16, height=16):
    """An RGBA checkerboard, written with zlib and struct only."""
    chunk = png_chunk

    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            light = (x // 4 + y // 4) % 2 == 0
            rows += bytes((230, 230, 230, 255) if light else (40, 40, 40, 255))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", header)
        + chunk(b"IDAT", zlib.compress(bytes(rows)))
        + chunk(b"IEND", b"")
    )


def make_svg(mode):
    """The hostile vector pictures: many elements, deep nesting, a huge or costly canvas."""
    head = '<?xml version="1.0"?>\n'
    if mode == "svg-circles":
        body = '<circle cx="5" cy="5" r="4"/>' * 120_000
        return (head + '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">\n'
                + body + "</svg>\n").encode()
    if mode == "svg-deep":
        depth = 50_000
        return (head + '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">'
                + "<g>" * depth + '<rect width="10" height="10"/>' + "</g>" * depth
                + "</svg>").encode()
    if mode == "svg-huge":
        return (head + '<svg xmlns="http://www.w3.org/2000/svg" width="100000" '
                'height="100000"><rect width="100000" height="100000" fill="red"/></svg>').encode()
    if mode == "svg-heavy":
        shapes = '<rect width="1024" height="1024" fill="#777" opacity="0.5"/>' * 150
        return (head + '<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="1024">'
                + shapes + "</svg>").encode()
    if mode == "svg-path":
        points = " ".join(f"L{(i * 37) % 1024} {(i * 101) % 1024}" for i in range(50_000))
        return (head + '<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="1024">'
                '<path d="M0 0 ' + points + ' Z" fill="#888" stroke="#000" stroke-width="3"/>'
                "</svg>").encode()
    blur = ('<filter id="b"><feGaussianBlur stdDeviation="80"/></filter>')
    shapes = '<rect x="0" y="0" width="2000" height="2000" filter="url(#b)"/>\n' * 2000
    return (head + '<svg xmlns="http://www.w3.org/2000/svg" width="2000" height="2000">'
            + blur + shapes + "</svg>").encode()


def make_hostile_answer(mode):
    """The answers that are valid JSON and cost the reader dearly."""
    if mode == "nested":
        return b"[" * NESTED_DEPTH + b"]" * NESTED_DEPTH
    if mode == "nested-object":
        depth = 600_000
        return b'{"a":' * depth + b"1" + b"}" * depth
    return b"[" + b"0," * NESTED_DEPTH + b"0]"


class PomvexServer(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, port, record_path, mode):
        super().__init__(("127.0.0.1", port), PomvexHandler)
        self.record_path = record_path
        self.record_lock = threading.Lock()
        self.mode = mode
        self.delay = 0.0
        self.stopping = threading.Event()
        self.png = make_png()

    def record(self, line):
        if not self.record_path:
            return
        with self.record_lock, open(self.record_path, "a", encoding="utf-8") as out:
            out.write(line + "\n")


class PomvexHandler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "PomvexTest/1.0"

    def log_message(self, format, *args):  # keep test output quiet
        pass

    def do_GET(self):
        self.server.record(f"{self.command} {self.path}")
        if self.server.delay > 0 and self.server.stopping.wait(self.server.delay):
            return
        path, _, query = self.path.partition("?")
        if path.startswith("/control/mode/"):
            self.set_mode(path[len("/control/mode/") :])
            return
        mode = self.server.mode
        if path.startswith("/fault/"):
            mode, _, rest = path[len("/fault/") :].partition("/")
            path = "/" + rest
            if mode not in MODES:
                self.send_text(404, "unknown mode")
                return
        self.answer(mode, path, query)

    def do_POST(self):
        self.server.record(f"{self.command} {self.path}")
        self.send_text(405, "only GET")

    def set_mode(self, name):
        if name not in MODES:
            self.send_text(404, "unknown mode")
            return
        self.server.mode = name
        self.send_text(200, "mode " + name)

    def answer(self, mode, path, query):
        self.trickle = mode == "trickle"
        if mode == "404":
            self.send_text(404, "not found")
        elif mode == "500":
            self.send_text(500, "server error")
        elif mode == "oversized":
            self.send_oversized(declared=True)
        elif mode == "oversized-stream":
            self.send_oversized(declared=False)
        elif mode == "hang":
            self.hang()
        else:
            self.route(mode, path, query)

    def route(self, mode, path, query):
        parts = [p for p in path.split("/") if p]
        prefix = "" if mode == "normal" else f"/fault/{mode}"
        if path.startswith("/images/") and path.endswith(".png"):
            if mode == "notimage":
                self.send_text(200, "<html><body>no picture here</body></html>", "text/html")
            elif mode == "bomb":
                self.send_body(200, make_bomb_png(), "image/png")
            elif mode == "fakepng":
                self.send_body(200, b"\x89PNG\r\n\x1a\n" + b"not a picture" * 8, "image/png")
            elif mode.startswith("svg-"):
                self.send_body(200, make_svg(mode), "image/svg+xml")
            else:
                self.send_body(200, self.server.png, "image/png")
        elif path == "/redirect":
            target = urllib.parse.parse_qs(query).get("to", [""])[0]
            self.send_redirect(target)
        elif len(parts) == 2 and parts[0] == "loop" and parts[1].isdigit():
            self.send_redirect(f"/loop/{int(parts[1]) + 1}")
        elif len(parts) == 4 and parts[:2] == ["api", "startscreen"] and parts[3] in CAPTIONS:
            key = parts[2]
            image = f"{prefix}/images/{key}.png"
            self.send_answer(
                mode,
                {
                    "caption": CAPTIONS[parts[3]],
                    "url": f"https://play.example/store/apps/details?id={key}",
                    "image": f"http://127.0.0.1:{self.server.server_port}{image}",
                },
            )
        elif len(parts) == 3 and parts[:2] == ["api", "accounturl"]:
            self.send_answer(mode, {"url": f"https://play.example/store/apps/dev?id={parts[2]}"})
        elif len(parts) == 4 and parts[0] == "api" and parts[1] in ("games", "startscreen") \
                and parts[3] == "click":
            self.send_text(200, "ok")
        else:
            self.send_text(404, "not found")

    def send_answer(self, mode, fields):
        if mode in ("nested", "nested-object", "wide"):
            self.send_body(200, make_hostile_answer(mode), "application/json")
        elif mode == "notjson":
            self.send_text(200, "<html>this is not json</html>", "text/html")
        elif mode == "nofields":
            self.send_json({"status": "ok"})
        else:
            self.send_json(fields)

    def send_json(self, value):
        body = json.dumps(value, ensure_ascii=False).encode("utf-8")
        self.send_body(200, body, "application/json; charset=utf-8")

    def send_text(self, status, text, content_type="text/plain"):
        self.send_body(status, text.encode("utf-8"), content_type + "; charset=utf-8")

    def send_body(self, status, body, content_type):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if not getattr(self, "trickle", False):
            self.wfile.write(body)
            return
        # A slow link: one byte at a time, until the client gives up or the server stops.
        for byte in body:
            if self.server.stopping.wait(TRICKLE_SECONDS):
                return
            try:
                self.wfile.write(bytes([byte]))
                self.wfile.flush()
            except OSError:
                return

    def send_redirect(self, target):
        self.send_response(302)
        self.send_header("Location", target)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def send_oversized(self, declared):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if declared:
            self.send_header("Content-Length", str(OVERSIZED_BYTES))
        else:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        chunk = b"x" * CHUNK_BYTES
        try:
            for _ in range(OVERSIZED_BYTES // CHUNK_BYTES):
                self.wfile.write(chunk)
        except OSError:
            self.close_connection = True  # the client gave up, as it should

    def hang(self):
        """Holds the request unanswered until the client disconnects or the server stops."""
        self.close_connection = True
        while not self.server.stopping.wait(0.1):
            readable, _, _ = select.select([self.connection], [], [], 0)
            if readable:
                try:
                    if not self.connection.recv(1, socket.MSG_PEEK):
                        return
                except OSError:
                    return


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0, help="0 picks a free port")
    parser.add_argument("--record", default="", help="file that gets one line per request")
    parser.add_argument("--mode", default="normal", choices=MODES)
    parser.add_argument("--delay", type=float, default=0.0,
                        help="seconds every answer waits before it is sent")
    parser.add_argument("--ignore-stdin", action="store_true",
                        help="keep running at end of stdin (for a background shell job)")
    args = parser.parse_args()

    server = PomvexServer(args.port, args.record, args.mode)
    server.delay = args.delay
    stop = server.stopping
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())
    if not args.ignore_stdin:
        def wait_for_eof():
            while sys.stdin.buffer.read(4096):
                pass
            stop.set()

        threading.Thread(target=wait_for_eof, daemon=True).start()

    serving = threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.1})
    serving.start()
    print(f"listening on {server.server_port}", flush=True)
    while not stop.wait(0.2):
        pass
    server.shutdown()
    serving.join()
    server.server_close()


if __name__ == "__main__":
    main()
