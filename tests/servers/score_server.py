#!/usr/bin/env python3
"""A loopback HTTP(S) server for the client and score submission tests.

Listens on 127.0.0.1 at a free port and prints "port N" on its first line of output. Every
request's path and query is appended as one line to the --log file before it is answered.

Modes:
  answer    answers with --status and the next --body (the last one repeats; "{}" when none);
            --size N sends N bytes of "x" instead
  hang      reads the request and never answers
  slow      sends a 200 with Content-Length 100 and then one byte per second
  redirect  answers 302 with a Location on this same server
"""

import argparse
import http.server
import ssl
import sys
import threading
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", choices=["answer", "hang", "slow", "redirect"], default="answer")
    parser.add_argument("--status", type=int, default=200)
    parser.add_argument("--body", action="append", default=[])
    parser.add_argument("--size", type=int, default=-1)
    parser.add_argument("--log", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()

    lock = threading.Lock()
    answered = [0]

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *_):
            pass

        def do_GET(self):
            with lock:
                with open(args.log, "a", encoding="utf-8") as log:
                    log.write(self.path + "\n")
                index = answered[0]
                answered[0] += 1
            if args.mode == "hang":
                while True:
                    time.sleep(60)
            if args.mode == "slow":
                self.send_response(200)
                self.send_header("Content-Length", "100")
                self.end_headers()
                for _ in range(100):
                    self.wfile.write(b"x")
                    self.wfile.flush()
                    time.sleep(1)
                return
            if args.mode == "redirect":
                self.send_response(302)
                self.send_header("Location", "/moved")
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            if args.size >= 0:
                body = b"x" * args.size
            elif args.body:
                body = args.body[min(index, len(args.body) - 1)].encode("utf-8")
            else:
                body = b"{}"
            self.send_response(args.status)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    class Server(http.server.ThreadingHTTPServer):
        daemon_threads = True

        def handle_error(self, request, client_address):
            pass  # refused handshakes and dropped connections are what some tests are about

    server = Server(("127.0.0.1", 0), Handler)
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("port", server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
