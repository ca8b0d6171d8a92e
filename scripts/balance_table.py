#!/usr/bin/env python3
"""Plays every shipped level in order with the built-in player and writes the balance table.

From a fresh data folder the optimised game plays `Levels/Level 0` … `Level N-1` one after the
other (`--headless --autoplay`, one process a level, one data folder for all, so money and upgrades
carry over as on a phone), with a fixed seed per level so the table is the same on every machine
that builds the same code. The table goes into content/README.md between the two balance-table
marks, replacing what was there. Run from the repository root after a change to levels or balance:

    python3 scripts/balance_table.py [--binary build/default/app/bombtrail]
"""
import argparse, glob, json, os, re, shutil, subprocess, sys, tempfile

BEGIN, END = "<!-- balance table: begin -->", "<!-- balance table: end -->"
COLUMNS = [
    ("Level", lambda r: str(r["level"] + 1)),
    ("Name", lambda r: r.get("levelName") or "–"),
    ("Won", lambda r: "yes" if r.get("state") == "Win" else "**no**"),
    ("Seconds", lambda r: f"{r['seconds']:.0f}"),
    ("Money available", lambda r: str(r.get("moneyOnOffer", "–"))),
    ("Money earned", lambda r: str(r.get("moneyEarned", 0))),
    ("Money spent", lambda r: str(r["moneySpent"]) if "moneySpent" in r else "–"),
    ("Containers", lambda r: f"{r.get('containersDestroyed', 0)}/{r.get('containersPlaced', '?')}"),
    ("Enemies", lambda r: str(r.get("enemiesKilled", 0))),
    ("Finish row", lambda r: f"{r['finishDistance'] / 10:.0f}" if r.get("finishDistance") is not None else "–"),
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


def play_all(binary, count):
    data = tempfile.mkdtemp(prefix="bombtrail-balance-")
    reports = []
    try:
        for level in range(count):
            run = subprocess.run([binary, "--headless", "--autoplay", "--seed", str(1000 + level), "--data-dir", data],
                                 capture_output=True, text=True, timeout=900,
                                 env=dict(os.environ, SDL_VIDEODRIVER="offscreen"))
            report = last_report(run.stdout)
            if report is None:
                sys.exit(f"level {level}: no report (exit code {run.returncode})\n{run.stderr[-2000:]}")
            reports.append(report)
            print(json.dumps({k: report.get(k) for k in ("level", "state", "seconds", "moneyEarned")}), flush=True)
    finally:
        shutil.rmtree(data, ignore_errors=True)
    return reports


def table(reports):
    lines = ["| " + " | ".join(name for name, _ in COLUMNS) + " |",
             "|" + "|".join("---" for _ in COLUMNS) + "|"]
    lines += ["| " + " | ".join(cell(r) for _, cell in COLUMNS) + " |" for r in reports]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default="build/default/app/bombtrail")
    parser.add_argument("--content", default="content")
    args = parser.parse_args()
    readme = os.path.join(args.content, "README.md")
    text = open(readme, encoding="utf-8").read()
    if BEGIN not in text or END not in text:
        sys.exit(f"{readme} has no balance-table marks ({BEGIN} … {END})")
    reports = play_all(args.binary, level_count(args.content))
    head, rest = text.split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    with open(readme, "w", encoding="utf-8") as out:
        out.write(head + BEGIN + "\n" + table(reports) + "\n" + END + tail)
    print(f"{readme}: balance table of {len(reports)} levels written")


if __name__ == "__main__":
    main()
