#!/usr/bin/env python3
"""Slow clients for the score server's load test: COUNT connections on loopback, each sending the
start of a request and then one header line every INTERVAL seconds, never finishing it; their
lines are spread over the interval, as clients that started at different moments send them. A
connection the server closes is opened again, so COUNT stay open. Ends by itself after SECONDS.

    bench/score_server_slow_clients.py PORT COUNT INTERVAL SECONDS
"""
import socket
import sys
import time


def open_slow(port):
    s = socket.create_connection(("127.0.0.1", port))
    s.setblocking(False)
    s.send(b"GET /zelto/set_score.php?p= HTTP/1.1\r\nHost: scores\r\n")
    return s


def main():
    port, count, interval, seconds = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
    end = time.monotonic() + seconds
    connections = [open_slow(port) for _ in range(count)]
    reopened = 0
    line = 0
    while time.monotonic() < end:
        line += 1
        for i, s in enumerate(connections):
            time.sleep(interval / count)
            if time.monotonic() >= end:
                break
            try:
                s.send(b"X-Slow-%d: 1\r\n" % line)
                if s.recv(1) == b"":
                    raise ConnectionError
            except BlockingIOError:
                pass  # nothing to read: still open, as wanted
            except OSError:
                s.close()
                connections[i] = open_slow(port)
                reopened += 1
    for s in connections:
        s.close()
    print(f"slow clients: {count} held for {seconds:.0f} s, one line every {interval:g} s, {reopened} reopened")


if __name__ == "__main__":
    main()
