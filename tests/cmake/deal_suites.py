#!/usr/bin/env python3
"""Shares the suites of the test program out into the tests CTest runs, by what each costs.

    deal_suites.py SUITE_LIST SECONDS [BATCHES]

SUITE_LIST names the program's suites, one a line. SECONDS holds "Suite seconds" lines: what
each suite took in the test command on two cores (scripts/suite-seconds.py writes it from a
run's log); a suite it does not name costs DEFAULT_SECONDS, and a line whose suite is gone is
passed over, both named in one line on standard error: the table is to be retaken. Without BATCHES, each suite is a test of its own. With it, the suites are dealt
into that many batches, the costliest first, each into the batch that costs least so far, so
that no batch carries much more than its share. A batch that holds one suite is named after it
(`ctest -R Suite` still finds it), the others "suites-NN".

Prints a line a test: its name, its cost in seconds and its GoogleTest filter, separated by "|".
"""
import sys

DEFAULT_SECONDS = 3


def read_seconds(path):
    seconds = {}
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            fields = line.split()
            if not fields or fields[0].startswith("#"):
                continue
            if len(fields) != 2:
                raise SystemExit(f"{path}:{number}: expected \"Suite seconds\", found: {line.strip()}")
            seconds[fields[0]] = float(fields[1])
    return seconds


def deal(suites, seconds, batches):
    """The batches, costliest first, as (cost, suites) pairs; none is empty."""
    bins = [[0.0, []] for _ in range(min(batches, len(suites)))]
    for suite in sorted(suites, key=lambda suite: (-seconds.get(suite, DEFAULT_SECONDS), suite)):
        lightest = min(bins, key=lambda batch: batch[0])
        lightest[0] += seconds.get(suite, DEFAULT_SECONDS)
        lightest[1].append(suite)
    return sorted(bins, key=lambda batch: -batch[0])


def tests(suites, seconds, batches):
    """(name, cost, suites) of each test."""
    if batches is None:
        return [(suite, seconds.get(suite, DEFAULT_SECONDS), [suite]) for suite in suites]
    named = []
    for number, (cost, members) in enumerate(deal(suites, seconds, batches), 1):
        named.append((members[0] if len(members) == 1 else f"suites-{number:02d}", cost, members))
    return named


def mismatch(suites, seconds):
    """The line naming the suites the table lacks and the ones it names that are gone; None when
    it fits the program."""
    unknown = [suite for suite in suites if suite not in seconds]
    gone = sorted(set(seconds) - set(suites))
    said = []
    if unknown:
        said.append(f"no seconds for {', '.join(unknown)} (each dealt as {DEFAULT_SECONDS} s)")
    if gone:
        said.append(f"seconds for suites that are gone: {', '.join(gone)}")
    if not said:
        return None
    return f"suite-seconds.txt does not fit the tests: {'; '.join(said)}. Retake it as README.md says."


def main(arguments):
    if len(arguments) not in (2, 3):
        raise SystemExit(__doc__)
    with open(arguments[0], encoding="utf-8") as listing:
        suites = [line.strip() for line in listing if line.strip()]
    batches = int(arguments[2]) if len(arguments) == 3 else None
    if batches is not None and batches < 1:
        raise SystemExit(f"BATCHES must be 1 or more, not {batches}")
    seconds = read_seconds(arguments[1])
    told = mismatch(suites, seconds)
    if told:
        print(told, file=sys.stderr)
    for name, cost, members in tests(suites, seconds, batches):
        print(f"{name}|{max(1, round(cost))}|{':'.join(suite + '.*' for suite in members)}")


if __name__ == "__main__":
    main(sys.argv[1:])
