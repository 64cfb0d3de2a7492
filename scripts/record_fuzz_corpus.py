#!/usr/bin/env python3
"""Records real traffic between the real client and the real table server and
writes the seed corpora of the fuzz targets under tests/fuzz/corpus/.

The client (offscreen) connects through a small SOCKS5 proxy of this script,
which records both directions; the script plays the game hall "Brelholt" on
the window-message sockets and records every frame. Halfway through the game
the proxy drops the connection once, so that the client's reconnect is in the
recording too. When the server has finished the games, the client's records
file is kept as well.

    python3 scripts/record_fuzz_corpus.py --build build/dev
    python3 scripts/record_fuzz_corpus.py --build build/dev --out /tmp/corpus --games 2

The recorded seeds of each target are replaced; seeds written by hand
(named hand-*) stay. Takes a few minutes: the client answers its
own prompts when its clock runs out.
"""

import argparse
import os
import pathlib
import re
import select
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time

PACKET = 272
HALL = "Brelholt"
TABLE = "qorvu"
LEAVE_NOW = 1024
SYS_COMMAND, MINIMISE, RESTORE = 274, 61472, 61728
PROXY_USER, PROXY_PASSWORD = "user", "secret"


class Recording:
    """Chunks as they crossed, with the time they crossed."""

    def __init__(self):
        self.lock = threading.Lock()
        self.sessions = []  # proxy sessions: {"down": [...], "up": [...]}, chunks (time, bytes)
        self.frames = []  # window-message connections: (time, bytes)

    def now(self):
        return time.monotonic()


def read_exactly(conn, count):
    data = b""
    while len(data) < count:
        more = conn.recv(count - len(data))
        if not more:
            raise ConnectionError("closed")
        data += more
    return data


def run_proxy(listener, server_port, recording, drop_after, stop):
    """A SOCKS5 proxy with user name and password that records what it relays."""
    sessions = 0
    while not stop.is_set():
        ready, _, _ = select.select([listener], [], [], 0.2)
        if not ready:
            continue
        client, _ = listener.accept()
        sessions += 1
        session = {"down": [], "up": []}
        with recording.lock:
            recording.sessions.append(session)

        def down(data):
            session["down"].append((recording.now(), data))
            client.sendall(data)

        try:
            greeting = read_exactly(client, 2)
            read_exactly(client, greeting[1])
            down(b"\x05\x02")
            auth = read_exactly(client, 2)
            read_exactly(client, auth[1])
            read_exactly(client, read_exactly(client, 1)[0])
            down(b"\x01\x00")
            request = read_exactly(client, 4)
            read_exactly(client, {1: 4, 4: 16}.get(request[3], 0) + 2)
            upstream = socket.create_connection(("127.0.0.1", server_port))
        except (ConnectionError, OSError):
            client.close()
            continue
        # The reply with the bound address; the first game data comes right behind it.
        down(b"\x05\x00\x00\x01\x7f\x00\x00\x01" + struct.pack(">H", upstream.getsockname()[1]))
        packets_down = 0
        dropped = False
        while not stop.is_set():
            ready, _, _ = select.select([client, upstream], [], [], 0.2)
            if client in ready:
                data = client.recv(65536)
                if not data:
                    break
                session["up"].append((recording.now(), data))
                upstream.sendall(data)
            if upstream in ready:
                data = upstream.recv(65536)
                if not data:
                    break
                down(data)
                packets_down += len(data) // PACKET
            if sessions == 1 and drop_after and packets_down >= drop_after:
                dropped = True
                break
        client.close()
        upstream.close()
        if dropped:
            print("record: proxy dropped the first connection", file=sys.stderr)


def run_hall(listener, recording, stop):
    """The game hall's window: records every frame and answers sends with 0."""
    while not stop.is_set():
        ready, _, _ = select.select([listener], [], [], 0.2)
        if not ready:
            continue
        conn, _ = listener.accept()
        conn.settimeout(2)
        data = b""
        try:
            while len(data) < 16:
                more = conn.recv(16 - len(data))
                if not more:
                    break
                data += more
            if len(data) == 16 and struct.unpack("<I", data[:4])[0] == 2:
                conn.sendall(struct.pack("<I", 0))
        except OSError:
            pass
        conn.close()
        if data:
            with recording.lock:
                recording.frames.append((recording.now(), data))


def send_to_table(folder, recording, mode, number, wparam=0, lparam=0):
    frame = struct.pack("<IIII", mode, number, wparam, lparam)
    try:
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as conn:
            conn.settimeout(5)
            conn.connect(os.path.join(folder, TABLE))
            conn.sendall(frame)
            if mode == 2:
                read_exactly(conn, 4)
    except OSError as error:
        print(f"record: message {number} to the table: {error}", file=sys.stderr)
        return
    with recording.lock:
        recording.frames.append((recording.now(), frame))


def timed_pieces(chunks, start, cap=255, top_bit=0):
    """[wait in tenths of a second][length, 2 bytes little-endian][bytes]."""
    out = bytearray()
    last = start
    for when, data in chunks:
        wait = min(cap, max(0, round((when - last) * 10)))
        last = when
        for at in range(0, len(data), 0xFFFF):
            piece = data[at:at + 0xFFFF]
            out += bytes([wait | top_bit]) + struct.pack("<H", len(piece)) + piece
            wait = 0
    return bytes(out)


def control_chunks(data):
    """The packet-stream target's input: a control byte c, then 1 + 3c bytes."""
    out = bytearray()
    while data:
        size = min(len(data), 766)
        size -= (size - 1) % 3
        out += bytes([(size - 1) // 3]) + data[:size]
        data = data[size:]
    return bytes(out)


def write_corpus(out, target, files):
    folder = out / target
    if not files:
        print(f"record: {target}: nothing recorded, folder kept as it is", file=sys.stderr)
        return
    # Seeds written by hand ("hand-*") stay; everything recorded is replaced.
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.iterdir():
        if not old.name.startswith("hand-"):
            old.unlink()
    seen = set()
    for name, data in files:
        if data in seen or not data:
            continue
        seen.add(data)
        (folder / name).write_bytes(data)
    print(f"record: {target}: {len(seen)} files, {sum(len(d) for d in seen)} bytes", file=sys.stderr)


def cut_points(count, wanted):
    """About `wanted` prefix lengths spread over 1..count."""
    return sorted({max(1, count * i // wanted) for i in range(1, wanted + 1)})


def corpora(recording, start, command_lines, records_file):
    sessions = [s for s in recording.sessions if s["up"] or s["down"]]
    files = {t: [] for t in ("proxy_reply", "table_server", "packet_stream", "window_frame",
                             "command_line", "records_file")}
    for number, session in enumerate(sessions):
        down = session["down"]
        # The proxy's side: the replies alone, one byte at a time, and with
        # the server's first packets behind them.
        files["proxy_reply"].append((f"s{number}-replies", timed_pieces(down[:3], start)))
        replies = b"".join(d for _, d in down[:3])
        files["proxy_reply"].append(
            (f"s{number}-bytewise", b"".join(b"\x00\x01\x00" + bytes([b]) for b in replies)))
        for cut in cut_points(len(down), 8):
            files["proxy_reply"].append((f"s{number}-first{cut:04}", timed_pieces(down[:cut], start)))
        # The server's side: the client's packets up to points of the game.
        up = session["up"]
        for cut in cut_points(len(up), 12):
            files["table_server"].append(
                (f"s{number}-first{cut:04}", timed_pieces(up[:cut], start, cap=127)))
        stream = b"".join(d for _, d in down[3:])
        packets = [stream[i:i + PACKET] for i in range(0, len(stream), PACKET)]
        for cut in cut_points(len(packets), 10):
            files["packet_stream"].append(
                (f"s{number}-first{cut:04}", control_chunks(b"".join(packets[:cut]))))
    # The whole conversation of the server with the client, the drop and the
    # reconnect included: the first connection hangs up, the second takes over.
    whole = b""
    for number, session in enumerate(sessions):
        if number > 0:
            whole += b"\x00\x00\x00"
        whole += timed_pieces(session["up"], session["up"][0][0] if session["up"] else start, cap=127)
    files["table_server"].append(("whole", whole))
    frames = recording.frames
    for i, (_, frame) in enumerate(frames):
        files["window_frame"].append((f"frame{i:03}", timed_pieces([(0, frame)], 0)))
    for cut in cut_points(len(frames), 6):
        files["window_frame"].append((f"first{cut:03}", timed_pieces(frames[:cut], start)))
    for i, line in enumerate(command_lines):
        files["command_line"].append((f"line{i}", line.encode()))
    if records_file:
        files["records_file"].append(("info.lz", records_file))
        lines = records_file.split(b"\n")
        for cut in cut_points(len(lines), 6):
            files["records_file"].append((f"first{cut:03}lines", b"\n".join(lines[:cut])))
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build/dev", help="build folder with bin/")
    parser.add_argument("--out", default=None, help="corpus folder (tests/fuzz/corpus)")
    parser.add_argument("--games", type=int, default=1, help="games to record")
    parser.add_argument("--seed", default="3", help="the server's deal seed")
    parser.add_argument("--drop-after", type=int, default=20,
                        help="packets to the client before the proxy drops it once (0: never)")
    args = parser.parse_args()
    root = pathlib.Path(__file__).resolve().parent.parent
    bin_dir = pathlib.Path(args.build).resolve() / "bin"
    out = pathlib.Path(args.out) if args.out else root / "tests" / "fuzz" / "corpus"

    scratch = pathlib.Path(tempfile.mkdtemp(prefix="tw-record-"))
    runtime = scratch / "run"
    folder = runtime / "window-messages"
    folder.mkdir(parents=True, mode=0o700)
    runtime.chmod(0o700)
    folder.chmod(0o700)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=str(runtime),
               XDG_STATE_HOME=str(scratch / "state"), XDG_CONFIG_HOME=str(scratch / "config"))

    recording = Recording()
    stop = threading.Event()
    server = subprocess.Popen(
        [str(bin_dir / "tarnwick-server"), "--port", "0", "--bot-fill", "0", "--database",
         ":memory:", "--verbose", "--seed", args.seed, "--turn-time", "2", "--bot-delay", "100"],
        stderr=subprocess.PIPE, text=True, env=env)
    log = []
    port = None
    while port is None:
        line = server.stderr.readline()
        if not line:
            sys.exit("record: the server did not start")
        match = re.search(r"listening on 127\.0\.0\.1:(\d+)", line)
        port = int(match.group(1)) if match else None

    def read_log():
        for line in server.stderr:
            log.append(line.rstrip("\n"))

    threading.Thread(target=read_log, daemon=True).start()

    proxy = socket.socket()
    proxy.bind(("127.0.0.1", 0))
    proxy.listen()
    hall = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    hall.bind(str(folder / HALL))
    hall.listen()
    threads = [
        threading.Thread(target=run_proxy,
                         args=(proxy, port, recording, args.drop_after, stop), daemon=True),
        threading.Thread(target=run_hall, args=(hall, recording, stop), daemon=True),
    ]
    for thread in threads:
        thread.start()

    line = (f"rec1$key$127.0.0.1${port}$录制桌$5$127.0.0.1${proxy.getsockname()[1]}"
            f"${PROXY_USER}${PROXY_PASSWORD}$")
    command_lines = [
        line,
        f"rec1$key$127.0.0.1${port}$录制桌$0$$0$$$",
        f"rec1$key$127.0.0.1${port}$录制桌$0$$0$$$  7",
        f"rec2$$localhost${port}$ $5$proxy.example${proxy.getsockname()[1]}$$$",
    ]
    start = recording.now()
    client_log = open(scratch / "client.log", "wb")
    client = subprocess.Popen([str(bin_dir / "tarnwick"), line], env=env,
                              stdout=client_log, stderr=client_log)
    deadline = time.monotonic() + 300 * args.games
    messaged = False
    records_file = b""
    try:
        while time.monotonic() < deadline:
            time.sleep(0.5)
            if client.poll() is not None:
                break
            if not messaged and any("dealt" in l for l in log):
                # What a game hall sends a table: minimise, restore.
                send_to_table(str(folder), recording, 2, SYS_COMMAND, MINIMISE)
                send_to_table(str(folder), recording, 1, SYS_COMMAND, RESTORE)
                messaged = True
            if sum(" over, seat " in l for l in log) >= args.games:
                # The client writes the sheet into its records file once it shows it.
                for _ in range(180):
                    if any((scratch / "state").rglob("info.lz")):
                        break
                    time.sleep(0.5)
                time.sleep(1)
                break
        else:
            print("record: the games did not finish in time", file=sys.stderr)
        over = sum(" over, seat " in l for l in log)
        print(f"record: {over} games over; the client {'ended with ' + str(client.returncode) if client.poll() is not None else 'runs'}",
              file=sys.stderr)
        if os.environ.get("TW_RECORD_LOG"):
            print("\n".join(log), file=sys.stderr)
        # Taken before the client leaves: a table's records go with it.
        records = next((scratch / "state").rglob("info.lz"), None)
        records_file = records.read_bytes() if records else b""
        send_to_table(str(folder), recording, 1, LEAVE_NOW)
        try:
            client.wait(timeout=10)
        except subprocess.TimeoutExpired:
            client.kill()
    finally:
        stop.set()
        for thread in threads:
            thread.join(timeout=2)
        if client.poll() is None:
            client.kill()
        server.kill()
        server.wait()

    for target, files in corpora(recording, start, command_lines, records_file).items():
        write_corpus(out, target, files)
    client_log.close()
    if os.environ.get("TW_RECORD_KEEP"):
        print(f"record: kept {scratch}", file=sys.stderr)
    else:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
