#!/usr/bin/env python3
"""deal_suites.py shares the suites out by what they cost: on the project's own table no batch
carries much more than its share, wherever the heavy suites stand in the program's order, and
every suite runs once, a lone one under its own name; a table that does not fit the program is
said in one line."""
import pathlib
import re
import runpy
import subprocess
import sys
import tempfile
import types

HERE = pathlib.Path(__file__).resolve().parent
deal = types.SimpleNamespace(**runpy.run_path(str(HERE / "deal_suites.py"), run_name="deal_suites"))

failures = []


def expect(what, condition):
    if not condition:
        failures.append(what)


def check_every_suite_once(what, suites, tests):
    dealt = sorted(suite for _, _, members in tests for suite in members)
    expect(f"{what}: every suite runs once, got {dealt}", dealt == sorted(suites))


# The project's own table, in the program's order (by name here) and with its heavy suites side
# by side, as the files that hold them often are: 2 cores run 16 batches, 8 cores 64.
seconds = deal.read_seconds(HERE / "suite-seconds.txt")
heavy_first = sorted(seconds, key=lambda suite: -seconds[suite])
for order_name, suites in (("by name", sorted(seconds)), ("heaviest side by side", heavy_first)):
    for batches in (16, 64):
        tests = deal.tests(suites, seconds, batches)
        what = f"{len(suites)} suites {order_name} into {batches} batches"
        check_every_suite_once(what, suites, tests)
        share = max(sum(seconds.values()) / batches, max(seconds.values()))
        heaviest = max(cost for _, cost, _ in tests)
        expect(f"{what}: the heaviest batch costs {heaviest:.0f} s, its share {share:.0f} s", heaviest <= 1.1 * share)

# Small cases: (what, suites, table, batches, the tests expected as (name, cost, suites)).
CASES = [
    ("a suite the table does not name costs the default; a gone one is passed over",
     ["Known", "New"], {"Known": 10.0, "Gone": 99.0}, None,
     [("Known", 10.0, ["Known"]), ("New", deal.DEFAULT_SECONDS, ["New"])]),
    ("a batch of one suite is named after it, the others are numbered, costliest first",
     ["A", "B", "C", "D"], {"A": 2.0, "B": 40.0, "C": 1.0, "D": 1.5}, 2,
     [("B", 40.0, ["B"]), ("suites-02", 4.5, ["A", "D", "C"])]),
    ("more batches than suites leaves none empty",
     ["A", "B"], {"A": 1.0, "B": 1.0}, 5,
     [("A", 1.0, ["A"]), ("B", 1.0, ["B"])]),
]
for what, suites, table, batches, expected in CASES:
    got = deal.tests(suites, table, batches)
    expect(f"{what}: expected {expected}, got {got}", got == expected)
    check_every_suite_once(what, suites, got)

# A table that does not fit the program is said in one line naming every suite concerned; one
# that fits says nothing.
MISMATCHES = [
    ("fits", ["A", "B"], {"A": 1.0, "B": 2.0}, [], []),
    ("a new suite", ["A", "New", "Newer"], {"A": 1.0}, ["New", "Newer"], []),
    ("a gone suite", ["A"], {"A": 1.0, "Gone": 300.0}, [], ["Gone"]),
    ("both", ["A", "New"], {"A": 1.0, "Gone": 300.0}, ["New"], ["Gone"]),
]
for what, suites, table, unknown, gone in MISMATCHES:
    told = deal.mismatch(suites, table)
    if not unknown and not gone:
        expect(f"{what}: said nothing, got {told!r}", told is None)
        continue
    expect(f"{what}: one line, got {told!r}", told is not None and "\n" not in told)
    for suite in unknown + gone:
        expect(f"{what}: names {suite}, got {told!r}", told is not None and suite in told)
    for suite in set(suites) - set(unknown):
        expect(f"{what}: names no suite the table fits ({suite}), got {told!r}",
               told is not None and not re.search(rf"\b{suite}\b", told))

# The dealing itself says so, once, and still deals every suite.
with tempfile.TemporaryDirectory() as folder:
    listing, table = pathlib.Path(folder, "suites"), pathlib.Path(folder, "seconds")
    listing.write_text("A\nNew\n", encoding="utf-8")
    table.write_text("A 1.0\nGone 300.0\n", encoding="utf-8")
    run = subprocess.run([sys.executable, HERE / "deal_suites.py", listing, table, "2"],
                         capture_output=True, text=True, check=False)
    expect(f"dealing a table that does not fit: status {run.returncode}, {run.stderr!r}", run.returncode == 0)
    expect(f"dealing a table that does not fit: one line naming New and Gone, got {run.stderr!r}",
           run.stderr.count("\n") == 1 and "New" in run.stderr and "Gone" in run.stderr)
    expect(f"dealing a table that does not fit: every suite dealt, got {run.stdout!r}",
           sorted(line.split("|")[0] for line in run.stdout.splitlines()) == ["A", "New"])

for failure in failures:
    print(f"deal_suites test: {failure}", file=sys.stderr)
sys.exit(1 if failures else 0)
