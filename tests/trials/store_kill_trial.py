#!/usr/bin/env python3
"""Kill -9 trials of the settings store.

Each trial starts the game on one data dir kept across trials, loads the play screen and lets
it play while a script writes settings between frames; every `ok` is recorded (flushed) as it
arrives. At a random moment the game is killed with SIGKILL. The next start must open the
store, and every write acknowledged so far must read back with its value.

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


def fail(message):
    sys.exit(f"FAIL: {message}")


def run_trial(game, data, trial, acked_file, acked, rng):
    proc = subprocess.Popen([game, "--headless", "--data-dir", data, "--seed", str(trial),
                             "--script", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True, bufsize=1)
    # Anywhere from before the store opens to deep into the run.
    killer = threading.Timer(rng.uniform(0.0, 0.8), proc.kill)
    killer.start()
    try:
        for line in ["load Game", "frames 2"]:
            proc.stdin.write(line + "\n")
            proc.stdin.flush()
            if proc.stdout.readline().strip() != "ok":
                return
        for i in range(WRITES_PER_TRIAL):
            key, value = f"Trial{trial}_{i}", rng.randrange(1 << 30)
            proc.stdin.write(f"set pref {key} int {value}\nframes 1\n")
            proc.stdin.flush()
            reply = proc.stdout.readline().strip()
            if reply != "ok":
                return  # killed before the answer: the write was never acknowledged
            acked_file.write(f"{key} {value}\n")
            acked_file.flush()
            acked[key] = value
            if proc.stdout.readline().strip() != "ok":
                return
    except BrokenPipeError:
        pass
    finally:
        killer.cancel()
        proc.kill()
        proc.wait()


def check_store(game, data, acked, trial):
    result = subprocess.run([game, "--headless", "--data-dir", data, "--script", "-"],
                            input="dump\n", capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        fail(f"after trial {trial} the game did not start again: {result.stderr.strip()}")
    state = json.loads(result.stdout.splitlines()[-1])
    prefs = state["prefs"]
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
        with open(os.path.join(work, "acknowledged.txt"), "w") as acked_file:
            for trial in range(trials):
                run_trial(game, data, trial, acked_file, acked, rng)
                check_store(game, data, acked, trial)
        print(f"store_kill_trial: {trials} kills, {len(acked)} acknowledged writes, none lost")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
