#!/usr/bin/env python3
"""Kill -9 trials of the settings store.

Each trial starts the game on one data dir kept across trials, loads the play screen and lets
it play while a script writes settings between frames (over a fixed set of keys, so later
writes overwrite earlier ones); every `ok` is recorded (flushed) as it arrives. At a random
moment the game is killed with SIGKILL. The next start must open the store, and every key must
hold the last value acknowledged for it, or the value of the one write in flight at the kill.

Usage: store_kill_trial.py GREYHIDE [TRIALS]; TRIALS defaults to $GREYHIDE_KILL_TRIALS or 50.
"""
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading

WRITES_PER_TRIAL = 400
KEYS = 64


def fail(message):
    sys.exit(f"FAIL: {message}")


def run_trial(game, data, trial, acked_file, acked, rng):
    """Returns the write in flight when the game died, (key, value), or None."""
    proc = subprocess.Popen([game, "--headless", "--data-dir", data, "--seed", str(trial),
                             "--script", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True, bufsize=1)
    # Anywhere from before the store opens to deep into the run.
    killer = threading.Timer(rng.uniform(0.0, 0.8), proc.kill)
    killer.start()
    in_flight = None

    def ask(line):
        proc.stdin.write(line + "\n")
        proc.stdin.flush()
        return proc.stdout.readline().strip() == "ok"

    try:
        if not (ask("load Game") and ask("frames 2")):
            return None
        for _ in range(WRITES_PER_TRIAL):
            key, value = f"Trial_{rng.randrange(KEYS)}", rng.randrange(1 << 30)
            in_flight = (key, value)
            if not ask(f"set pref {key} int {value}"):
                return in_flight  # killed before the answer: it may or may not have landed
            in_flight = None
            acked_file.write(f"{key} {value}\n")
            acked_file.flush()
            acked[key] = value
            if not ask("frames 1"):
                return None
        return None
    except BrokenPipeError:
        return in_flight
    finally:
        killer.cancel()
        proc.kill()
        proc.wait()


def check_store(game, data, acked, in_flight, trial):
    result = subprocess.run([game, "--headless", "--data-dir", data, "--script", "-"],
                            input="dump\n", capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        fail(f"after trial {trial} the game did not start again: {result.stderr.strip()}")
    state = json.loads(result.stdout.splitlines()[-1])
    prefs = state["prefs"]
    if in_flight and prefs.get(in_flight[0]) == in_flight[1]:
        acked[in_flight[0]] = in_flight[1]  # it landed before the kill: now the value to keep
    lost = [key for key, value in acked.items() if prefs.get(key) != value]
    if lost:
        fail(f"after trial {trial}, {len(lost)} acknowledged writes lost, e.g. {lost[:3]}")
    moved = [line for line in state["log"] if "is damaged" in line or "could not save" in line]
    if moved:
        fail(f"after trial {trial} the store did not open cleanly: {moved[0]}")


def main():
    game = sys.argv[1]
    trials = int(sys.argv[2] if len(sys.argv) > 2 else os.environ.get("GREYHIDE_KILL_TRIALS", 50))
    rng = random.Random(os.environ.get("GREYHIDE_TRIAL_SEED", "kill"))
    work = tempfile.mkdtemp(prefix="greyhide_kill_")
    try:
        data = os.path.join(work, "data")
        acked = {}
        acked_path = os.path.join(work, "acknowledged.txt")
        with open(acked_path, "w") as acked_file:
            for trial in range(trials):
                in_flight = run_trial(game, data, trial, acked_file, acked, rng)
                check_store(game, data, acked, in_flight, trial)
        with open(acked_path) as acked_file:
            writes = sum(1 for _ in acked_file)
        print(f"store_kill_trial: {trials} kills, {writes} acknowledged writes, none lost")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
