#!/usr/bin/env python3
"""Plays every shipped level in order with the built-in player's two profiles, with and without upgrades, and writes the balance tables.

From a fresh data folder the optimised game plays `Levels/Level 0` … `Level N-1` one after the
other (`--headless --autoplay`, one process a level, one data folder for all, so money and upgrades
carry over as on a phone), with a fixed seed per level so the tables are the same on every machine
that builds the same code. It does so four times, each time from a fresh data folder: for each of
the built-in player's profiles (the default expert, and `--autoplay-profile person`, a player with
a person's limits), once as it plays (it buys what it can afford before each level), once with
`--no-shop` (it buys none and plays every level on what the rig starts with). The tables go into
content/README.md between the two balance-table marks, replacing what was there, and the goals of
the levels' balance are checked (say which are missed; with --strict, exit 1 when any is). Run from
the repository root after a change to levels or balance:

    python3 scripts/balance_table.py [--binary build/default/app/bombtrail] [--strict]
"""
import argparse, glob, json, os, re, shutil, subprocess, sys, tempfile
from concurrent.futures import ThreadPoolExecutor

BEGIN, END = "<!-- balance table: begin -->", "<!-- balance table: end -->"
# A level lasts this long (game-clock seconds of the run, the wheel included) with or without upgrades.
SHORTEST, LONGEST = 60, 100
# The levels a player with no upgrades clears (every container destroyed), from the first; past them the levels ask
# for upgrades.
CLEARED_WITHOUT_UPGRADES = 3
# The levels after each of which a person's play has bought something before the next, from the first.
BUYS_AFTER_EACH_OF = 3


def row(r):
    return f"{r['finishDistance'] / 10:.0f}" if r.get("finishDistance") is not None else "–"


COMMON_HEAD = [
    ("Level", lambda r: str(r["level"] + 1)),
    ("Name", lambda r: r.get("levelName") or "–"),
    ("Won", lambda r: "yes" if r.get("state") == "Win" else "**no**"),
    ("Seconds", lambda r: f"{r['seconds']:.0f}"),
    ("Money available", lambda r: str(r.get("moneyOnOffer", "–"))),
    ("Money earned", lambda r: str(r.get("moneyEarned", 0))),
]
COMMON_TAIL = [
    ("Containers", lambda r: f"{r.get('containersDestroyed', 0)}/{r.get('containersPlaced', '?')}"),
    ("Enemies", lambda r: str(r.get("enemiesKilled", 0))),
    ("Finish row", row),
]


def bought(r):
    """The steps of FIRE RATE, INCOME and PLATFORM the level was played with, "8/6/2"."""
    upgrades = r.get("upgrades") or {}
    return "/".join(str((upgrades.get(name) or {}).get("level", "–")) for name in ("FIRE RATE", "INCOME", "PLATFORM"))


SHOPPING = [("Upgrades bought before it", lambda r: str(r.get("upgradesBought", "–"))),
            ("Money spent", lambda r: str(r.get("moneySpent", "–"))),
            ("Fire rate/income/platform steps", bought)]
WHEEL = [("Wheel", lambda r: f"x{r['spinMultiplier']:g}" if r.get("spinMultiplier") is not None else "–")]
# Title, profile, whether it shops, the columns.
RUNS = [
    ("With the upgrades the built-in player buys", "expert", True, COMMON_HEAD + SHOPPING + COMMON_TAIL),
    ("With no upgrades (`--no-shop`)", "expert", False, COMMON_HEAD + COMMON_TAIL),
    ("A person's play (`--autoplay-profile person`: it acts 0.3 s after it sees, misjudges its line a little, taps "
     "the wheel at a random moment and buys what it can afford)", "person", True,
     COMMON_HEAD + WHEEL + SHOPPING + COMMON_TAIL),
    ("A person's play with no upgrades (`--autoplay-profile person --no-shop`)", "person", False,
     COMMON_HEAD + WHEEL + COMMON_TAIL),
]


def last_report(stdout):
    for line in reversed(stdout.splitlines()):
        if line.strip().startswith("{"):
            try:
                return json.loads(line)
            except json.JSONDecodeError:
                return None
    return None


def level_count(content):
    numbers = [int(m.group(1)) for f in glob.glob(os.path.join(content, "Levels", "Level *.json"))
               if (m := re.fullmatch(r"Level (0|[1-9][0-9]*)\.json", os.path.basename(f)))]
    return max(numbers) + 1 if numbers else 0


def play_all(binary, content, count, profile, shop):
    """The reports of levels 0 … count-1 played in order from one fresh data folder."""
    data = tempfile.mkdtemp(prefix="bombtrail-balance-")
    reports = []
    try:
        for level in range(count):
            args = [binary, "--headless", "--autoplay", "--seed", str(1000 + level), "--data-dir", data,
                    "--content", content, "--autoplay-profile", profile]
            if not shop:
                args.append("--no-shop")
            run = subprocess.run(args, capture_output=True, text=True, timeout=900,
                                 env=dict(os.environ, SDL_VIDEODRIVER="offscreen"))
            report = last_report(run.stdout)
            if report is None:
                sys.exit(f"level {level}: no report (exit code {run.returncode})\n{run.stderr[-2000:]}")
            reports.append(report)
            shown = {k: report.get(k) for k in ("level", "state", "seconds", "containersDestroyed", "finishDistance")}
            print(json.dumps(dict(shown, profile=profile, upgrades=shop)), flush=True)
    finally:
        shutil.rmtree(data, ignore_errors=True)
    return reports


def table(reports, columns):
    lines = ["| " + " | ".join(name for name, _ in columns) + " |",
             "|" + "|".join("---" for _ in columns) + "|"]
    lines += ["| " + " | ".join(cell(r) for _, cell in columns) + " |" for r in reports]
    return "\n".join(lines)


def cleared(r):
    return r.get("containersDestroyed", 0) == r.get("containersPlaced")


def missed_goals(upgraded, plain, person, person_plain):
    """What the runs fall short of: each level as long as asked and won; with upgrades every container destroyed;
    the first levels cleared without upgrades and the later ones not (fewer containers, or a nearer finish row,
    than with upgrades); a person's play buying something after each of the first levels, and leaving containers
    standing in the later levels without upgrades."""
    missed = []
    for run, reports in (("with upgrades", upgraded), ("without upgrades", plain), ("a person's", person),
                         ("a person's without upgrades", person_plain)):
        for r in reports:
            if not SHORTEST <= r["seconds"] <= LONGEST:
                missed.append(f"level {r['level'] + 1} {run}: {r['seconds']:.0f} s, not {SHORTEST}–{LONGEST}")
            if r.get("state") != "Win":
                missed.append(f"level {r['level'] + 1} {run}: not won")
    for up, r in zip(upgraded, plain):
        n = r["level"] + 1
        if not cleared(up):
            missed.append(f"level {n} with upgrades: containers left standing")
        if n <= CLEARED_WITHOUT_UPGRADES and not cleared(r):
            missed.append(f"level {n} without upgrades: containers left standing")
        if n > CLEARED_WITHOUT_UPGRADES:
            nearer = (r.get("finishDistance") or 0) < (up.get("finishDistance") or 0)
            if cleared(r) and not nearer:
                missed.append(f"level {n} without upgrades: no shortfall against the run with upgrades")
    for r in person[1:BUYS_AFTER_EACH_OF + 1]:
        if not r.get("upgradesBought"):
            missed.append(f"a person's play bought nothing after level {r['level']}")
    for r in person_plain[CLEARED_WITHOUT_UPGRADES:]:
        if cleared(r):
            missed.append(f"level {r['level'] + 1}, a person's without upgrades: every container destroyed")
    return missed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default="build/default/app/bombtrail")
    parser.add_argument("--content", default="content")
    parser.add_argument("--strict", action="store_true", help="exit 1 when a balance goal is missed")
    args = parser.parse_args()
    readme = os.path.join(args.content, "README.md")
    text = open(readme, encoding="utf-8").read()
    if BEGIN not in text or END not in text:
        sys.exit(f"{readme} has no balance-table marks ({BEGIN} … {END})")
    count = level_count(args.content)
    # The runs keep to their own data folders, so they may play side by side.
    with ThreadPoolExecutor(max_workers=len(RUNS)) as pool:
        runs = list(pool.map(lambda run: play_all(args.binary, args.content, count, run[1], run[2]), RUNS))
    parts = [f"{title}:\n\n{table(reports, columns)}" for (title, _, _, columns), reports in zip(RUNS, runs)]
    head, rest = text.split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    with open(readme, "w", encoding="utf-8") as out:
        out.write(head + BEGIN + "\n" + "\n\n".join(parts) + "\n" + END + tail)
    print(f"{readme}: balance tables of {count} levels written, for both profiles with and without upgrades")
    missed = missed_goals(*runs)
    for m in missed:
        print("missed: " + m)
    if not missed:
        print("every balance goal met")
    if missed and args.strict:
        sys.exit(1)


if __name__ == "__main__":
    main()
