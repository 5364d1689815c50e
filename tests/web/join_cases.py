"""The page as seats of an online game (index.html?join=LINK) against a real nats-server on
loopback (its WebSocket listener) with the test as the game process: two pages and a native
headless viewer in one game, each shown its own screen; a key goes only from the seat the game
awaits, with the question's `at`; a reloaded page says hello 0 and gets the whole screen back;
a malformed link and a refused one are told on the page."""
import os
import subprocess
import tempfile
import threading

import nats_wire

GAME = "00aa11bb22cc"
SECRETS = {1: "1" * 32, 2: "2" * 32, 3: "3" * 32}


def subject(seat, what):
    return "rediz.%s.%d.%s" % (GAME, seat, what)


def wait_hello_zero(wire, seat, timeout=30):
    import time
    deadline = time.time() + timeout
    while time.time() < deadline:
        m = wire.next_message(subject(seat, "hello"), deadline - time.time())
        if m and m[1] == b"hello 0":
            return True
    return False


def shows(browser, text, timeout=20):
    return browser.wait_for("!!window.rediz && rediz.screen().includes(%s)" % repr(text), timeout=timeout)


def join_cases(m):
    folder = tempfile.mkdtemp(prefix="rediz-join-")
    server = nats_wire.GameServer(folder, GAME, SECRETS)
    wire = None
    pages = []
    try:
        wire = nats_wire.Wire(server.port, "rediz", server.LOBBY)
        for seat in SECRETS:
            wire.subscribe(subject(seat, "hello"))
            wire.subscribe(subject(seat, "key"))
        # The native viewer of seat 3, headless, with no key of its own: it ends when nothing
        # has come for a while.
        viewer_dir = os.path.join(folder, "viewer")
        os.mkdir(viewer_dir)
        viewer = {}

        def run_viewer():
            viewer["result"] = subprocess.run(
                [os.path.join(m.NATIVE.build, "rediz"), "--join=" + server.link(3), "--host=headless",
                 "--keys=/dev/null", "--dump=" + os.path.join(viewer_dir, "dump"), "--idle=4"],
                cwd=viewer_dir, capture_output=True, timeout=60)
        viewer_thread = threading.Thread(target=run_viewer)
        viewer_thread.start()
        for seat in (1, 2):
            b = m.cdp.Browser()
            pages.append(b)
            b.open(m.SITE.url("index.html?lang=en&sound=off&join=" + server.link(seat)))
        hellos = [wait_hello_zero(wire, seat) for seat in (1, 2, 3)]
        m.check("each seat, two pages and a native viewer, says hello 0", all(hellos), repr(hellos))
        wire.publish(subject(1, "screen"), nats_wire.frame(1, 4, 1, nats_wire.WHOLE | nats_wire.YOUR_TURN,
                                                          {0: "Your turn, seat 1", 2: "1. Domestic"}))
        for seat in (2, 3):
            wire.publish(subject(seat, "screen"), nats_wire.frame(1, 4, 1, nats_wire.WHOLE | nats_wire.WAITING,
                                                                 {0: "Waiting for player 1"}))
        wire.flush()
        m.check("seat 1's page shows its own screen", shows(pages[0], "Your turn, seat 1"))
        m.check("seat 2's page shows the waiting view", shows(pages[1], "Waiting for player 1"))
        m.check("seat 2's page never shows seat 1's menu", "Domestic" not in pages[1].evaluate("rediz.screen()"))
        # Typed on the page whose seat is not awaited: nothing goes.
        pages[1].type_char("5")
        m.check("a key typed during another seat's turn is not sent",
                wire.next_message(subject(2, "key"), 1.5) is None)
        pages[0].type_char("1")
        key = wire.next_message(subject(1, "key"), 10)
        text = key[1].decode() if key else ""
        m.check("the awaited seat's key goes with the question's at",
                text.startswith("4 ") and int(text.split()[1]) & 0xFF == ord("1"), repr(text))
        pages[0].type_char("2")  # typed before the game answered: waits for the next question
        m.check("no second key for one question", wire.next_message(subject(1, "key"), 1) is None)
        wire.publish(subject(1, "screen"), nats_wire.frame(2, 5, 1, nats_wire.YOUR_TURN, {0: "Next question    "}))
        wire.flush()
        key = wire.next_message(subject(1, "key"), 10)
        text = key[1].decode() if key else ""
        m.check("the key typed ahead goes at the next question", text.startswith("5 ") and
                int(text.split()[1]) & 0xFF == ord("2"), repr(text))
        m.check("the page shows the change", shows(pages[0], "Next question"))
        # The key seat 2 typed while seat 1 was awaited was dropped, not kept: asked now, the
        # seat sends only what is typed now.
        wire.publish(subject(2, "screen"), nats_wire.frame(2, 6, 2, nats_wire.YOUR_TURN, {0: "Your turn, seat 2   "}))
        wire.flush()
        m.check("seat 2's page shows its turn", shows(pages[1], "Your turn, seat 2"))
        m.check("a key typed during another seat's turn is not sent later either",
                wire.next_message(subject(2, "key"), 1) is None)
        pages[1].type_char("6")
        key = wire.next_message(subject(2, "key"), 10)
        text = key[1].decode() if key else ""
        m.check("seat 2 sends its key when asked", text.startswith("6 ") and int(text.split()[1]) & 0xFF == ord("6"),
                repr(text))
        # A page reloaded (or its browser come back): hello 0, and the whole screen again.
        pages[1].navigate(m.SITE.url("index.html?lang=en&sound=off&join=" + server.link(2)))
        m.check("a reloaded page says hello 0", wait_hello_zero(wire, 2))
        wire.publish(subject(2, "screen"), nats_wire.frame(3, 7, 1, nats_wire.WHOLE | nats_wire.WAITING,
                                                          {0: "Waiting for player 1 again"}))
        wire.flush()
        m.check("the reloaded page gets the whole screen back", shows(pages[1], "Waiting for player 1 again"))
        viewer_thread.join(60)
        result = viewer.get("result")
        dump = open(os.path.join(viewer_dir, "dump"), encoding="utf-8").read() if result else ""
        m.check("the native viewer showed its seat's screen and ended",
                result is not None and result.returncode == 0 and "Waiting for player 1" in dump,
                repr(result.stderr[-300:] if result else "no result"))
        # Links the page refuses: one of the wrong shape at once, one the server refuses.
        for name, link, word in (("a malformed link", "rediz://127.0.0.1/xyz", "JOIN_BAD_LINK"),
                                 ("a wrong secret", server.link(1, "f" * 32), "JOIN_REFUSED")):
            pages[1].navigate(m.SITE.url("index.html?lang=en&join=" + link))
            said = pages[1].wait_for(
                "(() => { const b = document.getElementById('refused');"
                " return !b.hidden && b.textContent.includes(PAGE_TEXTS.en[%s]); })()" % repr(word), timeout=20)
            m.check("the page tells " + name, said, pages[1].evaluate("document.getElementById('refused').textContent"))
    finally:
        for b in pages:
            b.close()
        if wire:
            wire.close()
        server.close()




def run_lobby_command(server_bin, store, port, *args):
    return subprocess.run([server_bin, *args, "--store=" + store, "--nats=nats://127.0.0.1:%d" % port],
                          capture_output=True, text=True, timeout=60)


def real_game_cases(m):
    """With the lobby (rediz_server) and its game process (rediz --host=net): a game of three,
    seats 1 and 2 in pages and seat 3 a native headless client, each playing its clan's choice,
    its hand-over and a month's rest; the game's log ends up holding every key of every seat,
    in the order hot-seat would take them."""
    import time
    build = m.NATIVE.build
    server_bin = os.path.join(build, "rediz_server")
    usage = subprocess.run([os.path.join(build, "rediz"), "--help"], capture_output=True, text=True).stdout
    if not os.path.exists(server_bin) or "|net|" not in usage.split("--host=")[1].split()[0] + "|":
        print("skip - the game with its lobby and game process: this build has no rediz_server or net host")
        return
    folder = tempfile.mkdtemp(prefix="rediz-online-")
    store = os.path.join(folder, "store")
    port = nats_wire.free_port_pair()
    lobby = subprocess.Popen([server_bin, "run", "--store=" + store, "--port=%d" % port,
                              "--data=" + os.path.join(build, "data")],
                             stdout=open(os.path.join(folder, "lobby.out"), "w"),
                             stderr=open(os.path.join(folder, "lobby.err"), "w"))
    pages = []
    try:
        made = None
        for _ in range(100):
            made = run_lobby_command(server_bin, store, port, "new", "--players=3")
            if made.returncode == 0:
                break
            time.sleep(0.2)
        lines = made.stdout.split()
        m.check("the lobby made a game of three", made.returncode == 0 and len(lines) == 4, made.stderr[-300:])
        if made.returncode != 0 or len(lines) != 4:
            return
        game, links = lines[0], lines[1:]
        scripts = {1: ["1", "<enter>", "1", "<space>", "8"], 2: ["1", "5", "<enter>", "1", "<space>", "8"],
                   3: "25<enter>1<space>8"}
        native_dir = os.path.join(folder, "seat3")
        os.mkdir(native_dir)
        with open(os.path.join(native_dir, "keys"), "w") as f:
            f.write(scripts[3])
        native = subprocess.Popen([os.path.join(build, "rediz"), "--join=" + links[2], "--host=headless",
                                   "--keys=keys", "--dump=dump", "--idle=20", "--sound=off"], cwd=native_dir,
                                  stderr=open(os.path.join(native_dir, "err"), "w"))
        for seat in (1, 2):
            b = m.cdp.Browser()
            pages.append(b)
            b.open(m.SITE.url("index.html?sound=off&join=" + links[seat - 1]))
        # Each page types its seat's next key whenever the game awaits that seat.
        left = {1: list(scripts[1]), 2: list(scripts[2])}
        deadline = time.time() + 90
        while any(left.values()) and time.time() < deadline:
            for seat, b in ((1, pages[0]), (2, pages[1])):
                if left[seat] and b.evaluate("!!window.rediz && rediz.turn()"):
                    k = left[seat].pop(0)
                    if k.startswith("<"):
                        b.key(k[1:-1])
                    else:
                        b.type_char(k)
            time.sleep(0.05)
        m.check("both pages typed every key of their seats when awaited", not any(left.values()), repr(left))
        native_status = native.wait(60)
        m.check("the native seat played its keys and ended", native_status == 0,
                open(os.path.join(native_dir, "err")).read()[-300:])
        keys_file = os.path.join(folder, "log.keys")
        logged = run_lobby_command(server_bin, store, port, "log", game, "--keys=" + keys_file)
        log_keys = []
        if logged.returncode == 0:
            log_keys = [line for line in open(keys_file).read().split("\n") if line and not line.startswith("#")]
        # The title's three answers are the server's; then the seats' keys, each once.
        typed = 5 + 6 + 6
        m.check("the game's log holds every seat's key once", len(log_keys) == 3 + typed,
                "%d keys in the log: %r" % (len(log_keys), log_keys))
        m.check("seat 2's page shows the game (its turn or the waiting view)",
                pages[1].wait_for("rediz.screen().trim().length > 0", timeout=10))
    finally:
        for b in pages:
            b.close()
        lobby.terminate()
        try:
            lobby.wait(20)
        except subprocess.TimeoutExpired:
            lobby.kill()


def cases(m):
    return [lambda: join_cases(m), lambda: real_game_cases(m)]
