#!/usr/bin/env python3
"""Plays many levels in a row with the built-in player, under the sanitizer build.

Every level runs in its own process (`--headless --autoplay`) with its own seed; all share one data
folder, so the stored progress carries the player from level to level as it would on a phone. The run
stops at the first level that is not won, the first crash or hang, and the first sanitizer report, and
says which seed and data folder bring it back. Run from the repository root (`make soak SOAK_LEVELS=N`).
"""
import argparse, json, os, random, shutil, subprocess, sys, tempfile

SANITIZER_MARKS = ("AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer", "runtime error:")


def last_report(stdout):
    """The JSON report a headless run prints as its last line, or None."""
    for line in reversed(stdout.splitlines()):
        line = line.strip()
        if line.startswith("{"):
            try:
                return json.loads(line)
            except json.JSONDecodeError:
                return None
    return None


def won(report):
    # A report may say so outright; otherwise the game state at the end tells.
    if "won" in report:
        return report["won"] is True
    return report.get("state") == "Win"


def problem(run, report):
    """Why this level ends the soak, or None when it was won cleanly."""
    marks = [m for m in SANITIZER_MARKS if m in run.stderr]
    if marks:
        return "sanitizer report (" + ", ".join(marks) + ")"
    if run.returncode < 0:
        return f"killed by signal {-run.returncode}"
    if report is None:
        return f"no report (exit code {run.returncode})"
    if not won(report):
        said = f"won {report['won']}" if "won" in report else f"state {report.get('state', '?')}"
        return "not won: " + said
    if run.returncode != 0:
        return f"won but exit code {run.returncode}"
    return None


def play(binary, seed, data_dir, timeout):
    command = [binary, "--headless", "--autoplay", "--seed", str(seed), "--data-dir", data_dir]
    env = dict(os.environ)
    env.setdefault("SDL_VIDEODRIVER", "offscreen")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1")
    try:
        return subprocess.run(command, capture_output=True, text=True, timeout=timeout, env=env), None
    except subprocess.TimeoutExpired:
        return None, f"still running after {timeout} s (hang?)"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--levels", type=int, default=30, help="levels to play in a row")
    parser.add_argument("--binary", default="build/sanitize/app/bombtrail")
    parser.add_argument("--seed", type=int, help="seed of the first level (default: random); level i uses seed + i")
    parser.add_argument("--timeout", type=float, default=600, help="seconds one level may take")
    args = parser.parse_args()
    if args.levels < 1:
        parser.error("--levels must be at least 1")
    if not os.access(args.binary, os.X_OK):
        sys.exit(f"soak: {args.binary} is missing; build the sanitizer preset first")
    first_seed = args.seed if args.seed is not None else random.randrange(1, 2**31 - args.levels)
    data_dir = tempfile.mkdtemp(prefix="bombtrail-soak-")
    # The progress as it stood before the level being played, to replay a failure from.
    before = data_dir + "-before"
    print(f"soak: {args.levels} levels from seed {first_seed}, data folder {data_dir}", flush=True)

    for i in range(args.levels):
        seed = first_seed + i
        shutil.rmtree(before, ignore_errors=True)
        shutil.copytree(data_dir, before)
        run, hang = play(args.binary, seed, data_dir, args.timeout)
        report = last_report(run.stdout) if run else None
        why = hang or problem(run, report)
        if why:
            print(f"soak: level {i + 1}/{args.levels} (seed {seed}) failed: {why}")
            if run:
                sys.stdout.write(run.stdout[-4000:])
                sys.stdout.write(run.stderr[-8000:])
            print(f"soak: replay it with: {args.binary} --headless --autoplay --seed {seed} --data-dir {before}")
            return 1
        print(f"soak: level {i + 1}/{args.levels} (seed {seed}): won game level {report.get('level', '?')}, "
              f"money {report.get('money', '?')}, {report.get('seconds', '?')} s played", flush=True)

    shutil.rmtree(data_dir, ignore_errors=True)
    shutil.rmtree(before, ignore_errors=True)
    print(f"soak: all {args.levels} levels won")
    return 0


if __name__ == "__main__":
    sys.exit(main())
