#!/usr/bin/python3
# Passes every TCP connection made to its own loopback port on to the
# target port, byte for byte, both ways; prints its port as one line.
# A test freezes it (SIGSTOP) to play a peer that hangs: connections are
# still taken by the kernel, nothing is read or answered until SIGCONT.
#
#   peer-relay.py TARGET_PORT

import selectors
import socket
import sys


def main():
    target = int(sys.argv[1])
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(64)
    listener.setblocking(False)
    print(listener.getsockname()[1], flush=True)

    sel = selectors.DefaultSelector()
    sel.register(listener, selectors.EVENT_READ, None)
    peers = {}

    def close(sock):
        other = peers.pop(sock, None)
        for s in (sock, other):
            if s is None:
                continue
            peers.pop(s, None)
            try:
                sel.unregister(s)
            except (KeyError, ValueError):
                pass
            s.close()

    while True:
        for key, _ in sel.select():
            sock = key.fileobj
            if sock is listener:
                try:
                    client, _ = listener.accept()
                except BlockingIOError:
                    continue
                upstream = socket.create_connection(("127.0.0.1", target))
                for s in (client, upstream):
                    s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
                    s.setblocking(True)
                    sel.register(s, selectors.EVENT_READ, None)
                peers[client] = upstream
                peers[upstream] = client
                continue
            try:
                data = sock.recv(65536)
            except OSError:
                data = b""
            other = peers.get(sock)
            if not data or other is None:
                close(sock)
                continue
            try:
                other.sendall(data)
            except OSError:
                close(sock)


if __name__ == "__main__":
    main()
