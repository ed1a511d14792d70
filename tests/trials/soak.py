#!/usr/bin/env python3
"""A long soak of one game process: round after round of scripted play through every screen.

Each round visits the start screen (its cross-promotion answer and picture coming from a local
test service), the level map and the character selection, then the built-in player plays all
twelve levels, and the round ends on the start screen. After each round the game's resident
and peak memory (/proc/PID/status) are printed; the soak fails when the resident memory has
grown by more than 5 % over its value after the first round, or when the game stops answering.
The peak is reported, not judged: it keeps the highest moment of any round (a screen's load
while the last one's pictures are still held, the malloc arenas of the threads that rasterise),
which rises in steps that a leak would not explain, while what a leak keeps stays resident.

Usage: soak.py GREYHIDE window|headless [MINUTES]
MINUTES defaults to $GREYHIDE_SOAK_MINUTES, else 5. The window host draws offscreen.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

ALLOWED_GROWTH = 0.05
HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "..", "..", "tools", "pomvex_test_server.py")
ROUND = [
    "load StartScreen",
    "wait 3",
    "load Levels",
    "wait 1",
    "load Choose",
    "wait 1",
    "autoplay 0-11",
    "load StartScreen",
    "frames 2",
]


def fail(message):
    sys.exit(f"FAIL: {message}")


def memory_kb(pid):
    """VmRSS and VmHWM of the process, in kB."""
    fields = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            name, _, value = line.partition(":")
            if name in ("VmRSS", "VmHWM"):
                fields[name] = int(value.split()[0])
    return fields["VmRSS"], fields["VmHWM"]


def start_server(record):
    server = subprocess.Popen([sys.executable, SERVER, "--port", "0", "--record", record],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True)
    line = server.stdout.readline()
    if not line.startswith("listening on "):
        fail(f"the test service did not start: {line!r}")
    return server, int(line.split()[2])


def main():
    if len(sys.argv) < 3 or sys.argv[2] not in ("window", "headless"):
        sys.exit(__doc__)
    game, host = sys.argv[1], sys.argv[2]
    minutes = float(sys.argv[3] if len(sys.argv) > 3 else
                    os.environ.get("GREYHIDE_SOAK_MINUTES", "5"))
    tmp = tempfile.mkdtemp(prefix="greyhide-soak-")
    server, port = start_server(os.path.join(tmp, "record"))
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    command = [game, "--data-dir", os.path.join(tmp, "data"), "--seed", "5", "--set",
               f"pomvex.baseUrl=http://127.0.0.1:{port}", "--script", "-"]
    if host == "headless":
        command.insert(1, "--headless")
    proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True, bufsize=1, env=env)

    def ask(line):
        proc.stdin.write(line + "\n")
        proc.stdin.flush()
        reply = proc.stdout.readline().strip()
        if not reply:
            fail(f"the game stopped at '{line}' (exit {proc.wait()})")
        return reply

    try:
        ask("set pref PrivacyPolicyApplyWindow.Appear int 1")
        first = None
        rounds = 0
        end = time.monotonic() + minutes * 60
        while rounds < 2 or time.monotonic() < end:
            began = time.monotonic()
            won = 0
            for line in ROUND:
                reply = ask(line)
                if line.startswith("autoplay"):
                    won = json.loads(reply)["won"]
            rounds += 1
            rss, peak = memory_kb(proc.pid)
            first = first or (rss, peak)
            print(f"round {rounds}: resident {rss} kB, peak {peak} kB, {won}/12 levels won, "
                  f"{time.monotonic() - began:.1f} s", flush=True)
        rss, peak = memory_kb(proc.pid)
        print(f"{host} soak: {rounds} rounds in {minutes:g} min; resident {first[0]} -> {rss} "
              f"kB, peak {first[1]} -> {peak} kB after the first round")
        if rss > first[0] * (1 + ALLOWED_GROWTH):
            fail(f"the resident memory grew by {100 * (rss / first[0] - 1):.1f} % "
                 f"after the first round ({first[0]} -> {rss} kB)")
    finally:
        if proc.poll() is None:
            proc.stdin.close()
            try:
                proc.wait(timeout=30)
            except subprocess.TimeoutExpired:
                proc.kill()
        server.stdin.close()
        server.wait()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
