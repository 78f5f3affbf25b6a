#!/usr/bin/env python3
"""A small HTTP server on 127.0.0.1 for the network tests.

Usage: http_fixture.py DOCUMENT_FOLDER
Prints "PORT <n>" once it listens, then serves until it is ended.

  /file/NAME        the bytes of DOCUMENT_FOLDER/NAME (404 when missing)
  /echo             the request line and headers exactly as received
  /count            a number that grows with every request, marked cacheable for an hour
  /status/CODE      that status with a short body
  /hang             reads the request and never answers; ends when the client goes away (a
                    line "waiting" goes to DOCUMENT_FOLDER/hang.fifo first when it exists)
  /big/BYTES        that many bytes with a Content-Length
  /stream/BYTES     that many bytes without a length (ended by closing the connection)
  /redirect/N       N redirects in a row, then "arrived"
  /loop             a redirect to itself
  /goto?LOCATION    a redirect to LOCATION
Every request line is also appended to DOCUMENT_FOLDER/requests.log.
"""
import http.server
import os
import socketserver
import sys
import threading
import urllib.parse

FOLDER = sys.argv[1]
counter = 0
counter_lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, code, body, headers=()):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def redirect(self, location):
        self.reply(302, b"moved", [("Location", location)])

    def do_GET(self):
        with open(os.path.join(FOLDER, "requests.log"), "a") as log:
            log.write(self.requestline + "\n")
        path, _, query = self.path.partition("?")
        parts = path.strip("/").split("/")
        route, arg = parts[0], "/".join(parts[1:])
        if route == "file":
            name = os.path.join(FOLDER, os.path.basename(arg))
            if not os.path.isfile(name):
                return self.reply(404, b"not found")
            with open(name, "rb") as f:
                return self.reply(200, f.read())
        if route == "echo":
            raw = self.requestline + "\r\n" + str(self.headers)
            return self.reply(200, raw.encode("latin-1"))
        if route == "count":
            global counter
            with counter_lock:
                counter += 1
                n = counter
            return self.reply(200, str(n).encode(),
                              [("Cache-Control", "public, max-age=3600"),
                               ("Expires", "Thu, 01 Jan 2099 00:00:00 GMT")])
        if route == "status":
            return self.reply(int(arg), b"status body")
        if route == "hang":
            fifo = os.path.join(FOLDER, "hang.fifo")
            if os.path.exists(fifo):
                with open(fifo, "w") as f:
                    f.write("waiting\n")
            self.rfile.read()  # returns when the client closes the connection
            with open(os.path.join(FOLDER, "hang.log"), "a") as log:
                log.write("closed\n")
            self.close_connection = True
            return
        if route == "big":
            return self.reply(200, b"x" * int(arg))
        if route == "stream":
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
            chunk = b"y" * 65536
            left = int(arg)
            try:
                while left > 0:
                    self.wfile.write(chunk[:left])
                    left -= len(chunk)
            except (BrokenPipeError, ConnectionResetError):
                pass
            return
        if route == "redirect":
            n = int(arg)
            return self.redirect("/redirect/%d" % (n - 1)) if n > 0 else self.reply(200, b"arrived")
        if route == "loop":
            return self.redirect("/loop")
        if route == "goto":
            return self.redirect(urllib.parse.unquote(query))
        self.reply(404, b"no such route")


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def handle_error(self, request, client_address):
        # A client that stops reading (a refused large document) is expected here.
        if not isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            super().handle_error(request, client_address)


server = Server(("127.0.0.1", 0), Handler)
print("PORT %d" % server.server_address[1], flush=True)
server.serve_forever()
