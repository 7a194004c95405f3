#!/usr/bin/env python3
"""Draws docs/report.png, the progress report shown in the README, from a
record that scripted runs of the real program keep: fifteen practice days in
three weeks, thirty cards each, answered by a pretend child who reads the treble
clef better than the bass clef, trips over sharps and flats, and gets a
little better and quicker every day.

    tools/make-report-picture.py [PROGRAM] [OUT.png]
        (default build/test/flashcards and docs/report.png)

Each day is two runs with the same seed: the first only looks at the cards
(a key shows each answer), the second answers them with right clicks, right
or wrong as the pretend child would.
"""
import datetime
import json
import os
import random
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROGRAM = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/test/flashcards"))
OUT = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "docs/report.png"))
LAST_DAY = datetime.date(2026, 12, 20)
DAYS = 21
CARDS_A_DAY = 30
LETTERS = "ABCDEFG"

# Both clefs, sharp and flat keys, at most three sharps or flats.
OPENING = "wait 0.5\n" + "key Down\n" * 11 + "key 3\nkey Enter\nwait 0.3\n"


def run(work, script, date, seed, extra):
    path = os.path.join(work, "session.script")
    with open(path, "w") as f:
        f.write(script)
    subprocess.run([PROGRAM, "--headless", "--script", path, "--seed", str(seed), "--date", date,
                    "--clock", "16:30:00"] + extra, check=True, cwd=work,
                   env=dict(os.environ, TZ="UTC"))


def cards_of(work, date, seed):
    looks = OPENING + "key a\nwait 0.05\nkey a\nwait 0.05\n" * CARDS_A_DAY
    trace = os.path.join(work, "look.jsonl")
    run(work, looks, date, seed, ["--trace", trace])
    with open(trace) as f:
        return [e for e in map(json.loads, f) if e["event"] == "card"][:CARDS_A_DAY]


def cell(letter, accidental):
    i = LETTERS.index(letter)
    if accidental == "#":
        return 48 + 64 * i, 7
    if accidental == "b":
        return 48 + 64 * i, 16
    return 19 + 64 * i, 7


def answers(cards, day, rng):
    script = OPENING
    for card in cards:
        letter, accidental = card["letter"], card["accidental"].strip()
        chance = (0.9 if card["clef"] == 1 else 0.62) + 0.015 * day
        if accidental:
            chance -= 0.2
        if card["position"] in (1, 2, 30, 31):  # far ledger lines
            chance -= 0.25
        if rng.random() >= chance:
            if accidental and rng.random() < 0.5:
                accidental = ""  # the sharp or flat forgotten
            else:
                letter = LETTERS[(LETTERS.index(letter) + rng.choice((1, -1))) % 7]
        think = max(0.6, rng.gauss(4.5 - 0.12 * day, 1.2))
        x, y = cell(letter, accidental)
        script += f"wait {think:.2f}\nclick right {x} {y}\nwait 1.6\nclick left 300 100\nwait 0.3\n"
    return script


def main():
    rng = random.Random(17)
    with tempfile.TemporaryDirectory() as work:
        record = os.path.join(work, "child.jsonl")
        for day in range(DAYS):
            if day % 7 in (2, 5) and day < DAYS - 1:
                continue  # no practice on these days
            date = (LAST_DAY - datetime.timedelta(days=DAYS - 1 - day)).isoformat()
            seed = 100 + day
            cards = cards_of(work, date, seed)
            run(work, answers(cards, day, rng), date, seed, ["--record", record, "--player", "Mia"])
        subprocess.run([PROGRAM, "--report", OUT, "--record", record, "--player", "Mia",
                        "--date", LAST_DAY.isoformat(), "--days", str(DAYS)], check=True)
        with open(record) as f:
            print(f"{OUT}: {sum(1 for _ in f)} answers")


if __name__ == "__main__":
    main()
