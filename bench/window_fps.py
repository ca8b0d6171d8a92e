#!/usr/bin/env python3
"""The busiest level drawn in a real window: frames a second, and where a frame goes.

Starts a virtual display of its own (Xvfb, 1280x1400), makes a data folder that has
won levels 0 and 1 (`--headless --autoplay --seed 1000`, then `--seed 1001`), and
then plays level 2 from its start with the built-in player in a 720x1280 window,
1,440 frames, two raster threads (LP_NUM_THREADS=2), each run from a fresh copy of
that folder. fps is frames / wallMs of the run's report. With --split each run
also prints where its frames went (`--frame-split`: input, step, submit, the GL
driver's drawing, and the present, the swap's copy to the display).

    python3 bench/window_fps.py --binary build/default/app/bombtrail [--runs 5] [--cpus 2,3]
        [--against OTHER_BINARY] [--split]

--cpus pins the game (not the display server) to those cores; --against runs a
second build in turns with the first, so both see the same load on a shared machine.
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

from first_frame import start_display

FRAMES = 1440
SPLIT = re.compile(r"^frame split over .*$", re.MULTILINE)


def make_folder(binary):
    data = tempfile.mkdtemp(prefix="bombtrail-window-fps-")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    for seed in ("1000", "1001"):
        subprocess.run([binary, "--headless", "--autoplay", "--seed", seed, "--data-dir", data], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return data


def one_run(binary, display, cpus, split, folder):
    data = tempfile.mkdtemp(prefix="bombtrail-window-fps-")
    shutil.rmtree(data)
    shutil.copytree(folder, data)
    try:
        env = dict(os.environ, DISPLAY=display, LP_NUM_THREADS="2")
        env.pop("WAYLAND_DISPLAY", None)
        command = [binary, "--autoplay", "--size", "720x1280", "--seed", "1002", "--frames", str(FRAMES),
                   "--data-dir", data] + (["--frame-split"] if split else [])
        if cpus:
            command = ["taskset", "-c", cpus] + command
        done = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        reports = [line for line in done.stdout.splitlines() if line.startswith("{")]
        if done.returncode not in (0, 2) or not reports:
            sys.exit(f"window_fps.py: the run failed ({done.returncode}):\n{done.stderr[-2000:]}")
        fps = FRAMES / (json.loads(reports[-1])["wallMs"] / 1000)
        found = SPLIT.search(done.stderr)
        return fps, found.group(0) if found else ""
    finally:
        shutil.rmtree(data, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default="build/default/app/bombtrail")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cpus", default="", help="taskset core list for the game, e.g. 2,3 (default: any core)")
    parser.add_argument("--against", default="", help="a second build to run in turns with the first")
    parser.add_argument("--split", action="store_true", help="also print where each run's frames went")
    args = parser.parse_args()
    binaries = [args.binary] + ([args.against] if args.against else [])
    folder = make_folder(args.binary)
    server, display = start_display()
    results = {b: [] for b in binaries}
    try:
        for _ in range(args.runs):
            for b in binaries:
                fps, split = one_run(b, display, args.cpus, args.split, folder)
                results[b].append(fps)
                print(f"{b}: {fps:.1f} fps" + (f"; {split}" if split else ""), flush=True)
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(folder, ignore_errors=True)
    for b in binaries:
        print(f"{b}: median of {len(results[b])}: {statistics.median(results[b]):.1f} fps "
              f"({', '.join(f'{f:.1f}' for f in results[b])})")


if __name__ == "__main__":
    main()
