"""What the page's online tests need of NATS: a nats-server of their own on loopback (its
client port and, one above it, its WebSocket listener, with the users of one game's seats and
their rights), and the game process's side of a seat spoken over the plain text protocol, so
that the test needs no client library. Nothing outside this machine is contacted."""
import json
import os
import socket
import struct
import subprocess
import time


def free_port_pair():
    """A port whose next one is free too (the client port, the WebSocket one above it)."""
    for _ in range(50):
        s = socket.socket()
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
        s.close()
        t = socket.socket()
        try:
            t.bind(("127.0.0.1", port + 1))
            return port
        except OSError:
            continue
        finally:
            t.close()
    raise RuntimeError("no two free ports in a row")


class GameServer:
    """nats-server with the lobby's user and one user a seat (GAME-SEAT, its password the
    seat's secret) allowed only its own key and hello subjects and its own screen."""

    LOBBY = "lobby-password-of-the-page-test"

    def __init__(self, folder, game, secrets):
        self.port = free_port_pair()
        self.game = game
        self.secrets = secrets  # seat -> secret
        users = ['    {user: rediz, password: "%s"}' % self.LOBBY]
        for seat, secret in secrets.items():
            base = "rediz.%s.%d." % (game, seat)
            users.append('    {user: "%s-%d", password: "%s", permissions: {publish: ["%skey", "%shello"], '
                         'subscribe: ["%sscreen"]}}' % (game, seat, secret, base, base, base))
        conf = os.path.join(folder, "server.conf")
        with open(conf, "w") as f:
            f.write("listen: 127.0.0.1:%d\nwebsocket {\n  listen: \"127.0.0.1:%d\"\n  no_tls: true\n}\n"
                    "authorization {\n  users = [\n%s\n  ]\n}\n" % (self.port, self.port + 1, "\n".join(users)))
        self.process = subprocess.Popen(["nats-server", "-c", conf, "-l", os.path.join(folder, "server.log")])

    def link(self, seat, secret=None):
        return "rediz://127.0.0.1:%d/%s/%d/%s" % (self.port, self.game, seat, secret or self.secrets[seat])

    def close(self):
        self.process.terminate()
        self.process.wait(10)


class Wire:
    """One connection of the plain protocol, as the lobby's user."""

    def __init__(self, port, user, password, timeout=10):
        deadline = time.time() + timeout
        while True:
            try:
                self.sock = socket.create_connection(("127.0.0.1", port), timeout=1)
                break
            except OSError:
                if time.time() > deadline:
                    raise
                time.sleep(0.05)
        self.buf = b""
        self._line(5)  # INFO
        self.sock.sendall(b"CONNECT " + json.dumps({"user": user, "pass": password, "verbose": False,
                                                   "pedantic": False}).encode() + b"\r\nPING\r\n")
        while self._line(5) != b"PONG":
            pass
        self.sids = {}
        self.inbox = []

    def _line(self, timeout):
        self.sock.settimeout(timeout)
        while b"\r\n" not in self.buf:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise RuntimeError("the NATS server closed the connection")
            self.buf += chunk
        line, self.buf = self.buf.split(b"\r\n", 1)
        return line

    def _bytes(self, n, timeout):
        self.sock.settimeout(timeout)
        while len(self.buf) < n + 2:
            self.buf += self.sock.recv(65536)
        data, self.buf = self.buf[:n], self.buf[n + 2:]
        return data

    def subscribe(self, subject):
        sid = str(len(self.sids) + 1)
        self.sids[sid] = subject
        self.sock.sendall(("SUB %s %s\r\n" % (subject, sid)).encode())
        self.flush()

    def publish(self, subject, payload):
        self.sock.sendall(b"PUB %s %d\r\n" % (subject.encode(), len(payload)) + payload + b"\r\n")

    def flush(self):
        self.sock.sendall(b"PING\r\n")
        self.next_message(None, 5, until_pong=True)

    def next_message(self, subject, timeout, until_pong=False):
        """The next message (subject, payload) on subject (None: any), or None after timeout."""
        if not until_pong:
            for i, m in enumerate(self.inbox):
                if subject is None or m[0] == subject:
                    return self.inbox.pop(i)
        deadline = time.time() + timeout
        while True:
            left = deadline - time.time()
            if left <= 0:
                return None
            try:
                line = self._line(left)
            except socket.timeout:
                return None
            if line == b"PING":
                self.sock.sendall(b"PONG\r\n")
            elif line == b"PONG":
                if until_pong:
                    return None
            elif line.startswith(b"MSG "):
                parts = line.split()
                payload = self._bytes(int(parts[-1]), max(left, 1))
                m = (parts[1].decode(), payload)
                if not until_pong and (subject is None or m[0] == subject):
                    return m
                self.inbox.append(m)

    def close(self):
        self.sock.close()


# --- frame events as online/frame_events.h lays them out: a header, then runs of cells ---

WHOLE, YOUR_TURN, WAITING = 1, 2, 4


def frame(number, at, awaited, flags, rows_text):
    """A message of frame events: the text rows given (row -> ASCII text), as cells."""
    out = b"RZF\x01" + struct.pack("<IIBBBBB", number, at, awaited, flags, 25, 0, 0)
    for row, text in rows_text.items():
        cells = b"".join(bytes([ord(c), 1]) for c in text)
        out += bytes([1, row, 0, len(text)]) + cells
    return out
