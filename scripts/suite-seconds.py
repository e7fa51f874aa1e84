#!/usr/bin/env python3
"""Writes what each suite took in a run of the test command, as tests/cmake/deal_suites.py reads it.

    python3 scripts/suite-seconds.py build-tests/Testing/Temporary/LastTest.log > tests/cmake/suite-seconds.txt

Take the log of a whole run on two cores (`taskset -c 0,1 bash scripts/run-tests.sh`), the
machine otherwise idle: the seconds weigh the suites against one another, as they run there.
"""
import re
import sys

SUITE_TOTAL = re.compile(r"^\[----------\] \d+ tests? from (\S+) \((\d+) ms total\)$")


def main(arguments):
    if len(arguments) != 1:
        raise SystemExit(__doc__)
    seconds = {}
    with open(arguments[0], encoding="utf-8", errors="replace") as log:
        for line in log:
            match = SUITE_TOTAL.match(line.strip())
            if match:
                seconds[match.group(1)] = int(match.group(2)) / 1000
    if not seconds:
        raise SystemExit(f"{arguments[0]}: no suite's total time found")
    print("# What each suite took in the test command on two cores, in seconds (scripts/suite-seconds.py).")
    for suite in sorted(seconds):
        print(f"{suite} {seconds[suite]:.1f}")


if __name__ == "__main__":
    main(sys.argv[1:])
