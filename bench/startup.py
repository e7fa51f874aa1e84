#!/usr/bin/env python3
"""Start-up time and memory of the built game on the sample game, side by side with a peer.

Starts each game in one X display (a private Xvfb unless --display is given), several times,
interleaved with the peer's small game when --peer is given, and reports per program the
median, min and max of:
  - the time from process start to main (libraries loaded), to the first frame shown and, for
    our game, to the first frame of the logo movie;
  - peak resident memory, and at the sample moment (--settle seconds after the first frame)
    private dirty memory and how much of the resident set is shared library pages;
and, for our game, the time of each step of start-up (from the game's ORVANE_STARTUP_TRACE
lines), as time since the previous step.

The first frame is timed the same way for both programs, by bench_present_probe preloaded
into them (built with the benchmarks). A warm-up start of each, not counted, comes first.
A short run (ORVANE_BENCH_SHORT=1) starts each once, without the warm-up, and leaves the peer
out when it is not installed. Fails when our game shows no first frame.

Example:
  python3 bench/startup.py --game build/game/Program/orvane \
      --probe build/bench/libbench_present_probe.so --peer /work/shared/peer/ons_bench
"""
import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

PEER_PROGRAM = "/usr/games/onscripter"
PEER_FONT = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"
TRACE = re.compile(r"startup (\S+) ([0-9.]+)$")
PROBE = re.compile(r"probe (\S+) ([0-9.]+)$")


def short_run():
    """Whether this is a short run, which only shows that the benchmark still runs."""
    return os.environ.get("ORVANE_BENCH_SHORT", "0") not in ("", "0")


def peer_missing(folder):
    """Why the peer cannot run (its program, its font or its game folder is missing), or None."""
    for path, what in ((PEER_PROGRAM, "the peer's program"), (PEER_FONT, "the peer's font"), (folder, "the peer's game")):
        if not os.path.exists(path):
            return "%s %s is not installed" % (what, path)
    return None


def usable_peer(folder):
    """The peer's game folder when it can run; in a short run None, saying why, when it cannot."""
    if not folder:
        return None
    missing = peer_missing(folder)
    if not missing:
        return folder
    if not short_run():
        sys.exit(missing)
    print("peer left out of this short run: %s" % missing)
    return None


def start_display():
    """A private Xvfb; returns (process, display name)."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        number = f.readline().strip()
    if not number:
        sys.exit("Xvfb did not start")
    return xvfb, ":" + number


def memory_of(pid):
    """Peak and current resident memory, private dirty memory and shared library pages, in KiB."""
    figures = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmHWM", "VmRSS", "RssAnon", "RssFile"):
                figures[key] = int(value.split()[0])
    private_dirty = library = 0
    by_library = {}
    path = ""
    with open("/proc/%d/smaps" % pid) as f:
        for line in f:
            fields = line.split()
            if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
                path = fields[5] if len(fields) > 5 else ""
            elif fields[0] == "Private_Dirty:":
                private_dirty += int(fields[1])
            elif fields[0] == "Rss:" and ".so" in os.path.basename(path):
                library += int(fields[1])
                by_library[path] = by_library.get(path, 0) + int(fields[1])
    figures["Private_Dirty"] = private_dirty
    figures["Libraries"] = library
    figures["by_library"] = by_library
    return figures


def sample_memory(pid):
    try:
        return memory_of(pid)
    except (OSError, ValueError, IndexError):
        return None


def read_marks(path, pattern):
    marks = {}
    try:
        with open(path, errors="replace") as f:
            for line in f:
                found = pattern.search(line.strip())
                if found and found.group(1) not in marks:
                    marks[found.group(1)] = float(found.group(2))
    except OSError:
        pass
    return marks


def run_once(command, env, cwd, ready, settle, timeout, scratch):
    """Starts one program; returns (probe marks, trace marks in order, memory) relative to launch."""
    probe_log = os.path.join(scratch, "probe.log")
    output = os.path.join(scratch, "output.log")
    for path in (probe_log, output):
        if os.path.exists(path):
            os.remove(path)
    env = dict(env, BENCH_PROBE_LOG=probe_log)
    with open(output, "w") as out:
        launched = time.monotonic() * 1e3
        process = subprocess.Popen(command, env=env, cwd=cwd, stdout=out, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + timeout
        memory = None
        while time.monotonic() < deadline and process.poll() is None:
            if ready(read_marks(probe_log, PROBE), read_marks(output, TRACE)):
                # Sampled at once and again after settling, for a program that ends on its own.
                memory = sample_memory(process.pid) or memory
                time.sleep(settle)
                memory = sample_memory(process.pid) or memory
                break
            time.sleep(0.01)
        if process.poll() is None:
            process.send_signal(signal.SIGKILL)
        process.wait()
    probe = {k: v - launched for k, v in read_marks(probe_log, PROBE).items()}
    trace = sorted(((v - launched, k) for k, v in read_marks(output, TRACE).items()))
    if memory is None:
        sys.stderr.write("no first frame within %g s, or it ended at once: %s\n" % (timeout, " ".join(command)))
    return probe, trace, memory


def summary(values, unit_scale=1.0, digits=0):
    values = [v * unit_scale for v in values if v is not None]
    if not values:
        return "%8s %8s %8s" % ("-", "-", "-")
    form = "%8." + str(digits) + "f"
    return " ".join(form % v for v in (statistics.median(values), min(values), max(values)))


def report(name, runs):
    print("\n== %s: %d runs (median, min, max)" % (name, len(runs)))
    print("%-34s %8s %8s %8s" % ("", "median", "min", "max"))
    for key, label in (("main", "reach main [ms]"), ("present", "first frame shown [ms]")):
        print("%-34s %s" % (label, summary([r[0].get(key) for r in runs])))
    traced = [dict((k, t) for t, k in r[1]) for r in runs]
    if any("first-logo-frame" in t for t in traced):
        print("%-34s %s" % ("first logo frame shown [ms]", summary([t.get("first-logo-frame") for t in traced])))
    mib = 1.0 / 1024
    memories = [r[2] for r in runs if r[2]]
    for key, label in (("VmHWM", "peak resident [MiB]"), ("VmRSS", "resident at sample [MiB]"),
                       ("Libraries", "  of it shared library pages [MiB]"), ("RssAnon", "  of it anonymous [MiB]"),
                       ("Private_Dirty", "private dirty [MiB]")):
        print("%-34s %s" % (label, summary([m.get(key) for m in memories], mib, 1)))
    if memories:
        last = memories[-1]["by_library"]
        print("largest resident libraries of the last run [MiB] (%d libraries mapped):" % len(last))
        for path, kib in sorted(last.items(), key=lambda item: -item[1])[:8]:
            print("  %-32s %8.1f" % (os.path.basename(path), kib / 1024))
    if any(traced):
        print("steps, in the order reached: time since the previous step [ms]")
        order = [k for _, k in runs[0][1]]
        for i, step in enumerate(order):
            deltas = []
            for r in runs:
                times = dict((k, t) for t, k in r[1])
                keys = [k for _, k in r[1]]
                if step not in times:
                    continue
                position = keys.index(step)
                before = r[1][position - 1][0] if position > 0 else r[0].get("main", 0.0)
                deltas.append(times[step] - before)
            print("  %-32s %s" % (step, summary(deltas)))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", required=True, help="the game executable inside the built sample game")
    parser.add_argument("--probe", required=True, help="the preloaded probe library (bench_present_probe)")
    parser.add_argument("--peer", help="the peer's small game folder, run side by side")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--settle", type=float, default=2.0, help="seconds after the first frame to sample memory")
    parser.add_argument("--timeout", type=float, default=60.0)
    parser.add_argument("--display", help="an X display to use instead of a private Xvfb")
    args = parser.parse_args()
    warm_up = 1
    if short_run():
        args.runs, args.settle, warm_up = 1, 0.2, 0
    peer_folder = usable_peer(args.peer)

    scratch = tempfile.mkdtemp(prefix="orvane-startup-")
    xvfb = None
    try:
        display = args.display
        if not display:
            xvfb, display = start_display()
        home = os.path.join(scratch, "home")
        runtime = os.path.join(scratch, "runtime")
        for path in (home, runtime):
            os.makedirs(path, mode=0o700)
        base = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", HOME=home, XDG_DATA_HOME=home,
                    XDG_RUNTIME_DIR=runtime, LD_PRELOAD=os.path.abspath(args.probe))
        base.pop("WAYLAND_DISPLAY", None)
        ours = dict(base, ORVANE_STARTUP_TRACE="1", SDL_VIDEODRIVER="x11")
        game = os.path.abspath(args.game)
        programs = [("orvane", [game], ours, os.path.dirname(game),
                     lambda probe, trace: "first-logo-frame" in trace)]
        if peer_folder:
            peer = os.path.join(scratch, "peer")
            shutil.copytree(peer_folder, peer)
            shutil.copy(PEER_FONT, os.path.join(peer, "default.ttf"))
            programs.append(("peer", [PEER_PROGRAM, "-r", peer], base, peer, lambda probe, trace: "present" in probe))
        results = {name: [] for name, *_ in programs}
        for run in range(args.runs + warm_up):
            for name, command, env, cwd, ready in programs:
                outcome = run_once(command, env, cwd, ready, args.settle, args.timeout, scratch)
                if run >= warm_up:
                    results[name].append(outcome)
        for name, *_ in programs:
            report(name, results[name])
        if any(memory is None for _, _, memory in results["orvane"]):
            sys.exit("our game showed no first frame in some run")
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
