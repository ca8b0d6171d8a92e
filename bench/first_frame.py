#!/usr/bin/env python3
"""Windowed cold start: the time from starting the game to its first frame shown.

Starts a virtual display of its own (Xvfb), then runs the game N times in a
720x1280 window with `--frames 1 --time-to-first-frame`, each from a fresh data
folder, and prints each time and the median. A time runs from just before the
process is spawned (so loading the program and its libraries counts) to the
return of the first swap, read on the same steady clock by both sides.

    python3 bench/first_frame.py --binary build/default/app/bombtrail [--runs 7] [--cpus 2,3]
        [--against OTHER_BINARY] [--fresh]

Each run starts from a copy of a data folder an earlier run left (a returning
player's start); --fresh starts each from an empty one (the first start ever,
which also creates the settings store). --against times a second build in
turns with the first, so both see the same load on a shared machine.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SHOWN = re.compile(r"first frame shown ([0-9.]+) ms after start \(steady clock ([0-9.]+) s\)"
                   r"(?:; processor time ([0-9.]+) ms, ([0-9.]+) ms of it on the main thread)?")


def start_display():
    for number in range(90, 140):
        if os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        server = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x1400x24", "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(50):
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                return server, f":{number}"
            if server.poll() is not None:
                break
            time.sleep(0.1)
        server.kill()
    sys.exit("first_frame.py: cannot start Xvfb")


def one_run(binary, display, cpus, extra, seed_folder):
    data = tempfile.mkdtemp(prefix="bombtrail-first-frame-")
    if seed_folder:
        shutil.rmtree(data)
        shutil.copytree(seed_folder, data)
    try:
        env = dict(os.environ, DISPLAY=display)
        env.pop("WAYLAND_DISPLAY", None)
        command = [binary, "--frames", "1", "--time-to-first-frame", "--seed", "7", "--data-dir", data] + extra
        if cpus:
            command = ["taskset", "-c", cpus] + command
        spawned = time.monotonic()
        done = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        shown = SHOWN.search(done.stderr)
        if done.returncode != 0 or not shown:
            sys.exit(f"first_frame.py: the run failed ({done.returncode}):\n{done.stderr}")
        # Builds older than the processor times give none: nan.
        return ((float(shown.group(2)) - spawned) * 1000, float(shown.group(1)), float(shown.group(3) or "nan"),
                float(shown.group(4) or "nan"))
    finally:
        shutil.rmtree(data, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default="build/default/app/bombtrail")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--cpus", default="", help="taskset core list, e.g. 2,3 (default: any core)")
    parser.add_argument("--against", default="", help="a second build to time in turns with the first")
    parser.add_argument("--fresh", action="store_true", help="start every run from an empty data folder")
    parser.add_argument("extra", nargs="*", help="more options for the game (after --)")
    args = parser.parse_args()
    binaries = [args.binary] + ([args.against] if args.against else [])
    server, display = start_display()
    seed_folder = "" if args.fresh else tempfile.mkdtemp(prefix="bombtrail-first-frame-seed-")
    times = {b: [] for b in binaries}
    try:
        for b in binaries:  # warms the file cache and, unless --fresh, leaves the data folder; not counted
            one_run(b, display, args.cpus, args.extra, "")
        if seed_folder:
            shutil.rmtree(seed_folder)
            first = make_seed(args.binary, display)
            shutil.copytree(first, seed_folder)
            shutil.rmtree(first)
        for _ in range(args.runs):
            for b in binaries:
                times[b].append(one_run(b, display, args.cpus, args.extra, seed_folder))
    finally:
        server.terminate()
        server.wait()
        if seed_folder:
            shutil.rmtree(seed_folder, ignore_errors=True)
    for b in binaries:
        print(b)
        for spawn, main_ms, cpu, main_cpu in times[b]:
            print(f"  {spawn:7.1f} ms from spawn ({main_ms:.1f} ms from main; processor {cpu:.1f} ms, "
                  f"main thread {main_cpu:.1f} ms)")
        median = [statistics.median(t[i] for t in times[b]) for i in range(4)]
        print(f"  median of {len(times[b])}: {median[0]:.1f} ms from spawn, {median[1]:.1f} ms from main; "
              f"processor {median[2]:.1f} ms, main thread {median[3]:.1f} ms")


def make_seed(binary, display):
    """A data folder as a first run leaves it."""
    data = tempfile.mkdtemp(prefix="bombtrail-first-frame-")
    env = dict(os.environ, DISPLAY=display)
    subprocess.run([binary, "--frames", "1", "--seed", "7", "--data-dir", data], env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return data


if __name__ == "__main__":
    main()
