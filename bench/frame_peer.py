#!/usr/bin/env python3
"""Frame cost side by side with a peer, in one Xvfb, both pinned to the same cores.

Runs, in turns, bench_frame_steps (our engine's frames on the sample game: letters appearing,
the full-screen fades, the screen exchange; it reports its own CPU share, frame gaps and click
latency) and the peer's small game twice: once with a letter every 40 ms (its CPU share while
the first page's letters appear) and once as shipped (its CPU share and frames shown a second
during the two-second crossfade that a click starts). CPU shares are in % of one core, from
/proc/PID/stat; the peer's frames are counted by bench_present_probe preloaded into it.
A short run (ORVANE_BENCH_SHORT=1) is one run of two rounds, and leaves the peer out when it is
not installed. Fails when bench_frame_steps fails.

Example:
  python3 bench/frame_peer.py --steps build-bench/bench/bench_frame_steps \\
      --probe build-bench/bench/libbench_present_probe.so --peer /work/shared/peer/ons_bench --cores 0,1
"""
import argparse
import ctypes
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from startup import PEER_FONT, PEER_PROGRAM, short_run, start_display, usable_peer

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """User and system CPU time of the process and its threads."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def share_over(pid, seconds):
    start, begun = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return 100.0 * (cpu_seconds(pid) - start) / (time.monotonic() - begun)


class Pointer:
    """Clicks in the X display through the XTEST extension."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(display.encode())
        if not self.display:
            sys.exit("cannot open display " + display)

    def click(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        self.x11.XFlush(self.display)
        time.sleep(0.05)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
        self.x11.XFlush(self.display)


def probe_marks(path):
    marks = []
    try:
        with open(path) as f:
            for line in f:
                parts = line.split()
                if len(parts) == 3 and parts[0] == "probe" and parts[1] == "present":
                    marks.append(float(parts[2]) / 1e3)
    except OSError:
        pass
    return marks


def run_peer(folder, env, cores, pointer, crossfade, scratch):
    """The peer's CPU share while its first page's letters appear, or during the crossfade."""
    log = os.path.join(scratch, "probe.log")
    if os.path.exists(log):
        os.remove(log)
    process = subprocess.Popen(["taskset", "-c", cores, PEER_PROGRAM, "-r", folder], env=dict(env, BENCH_PROBE_LOG=log),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 20
        while not probe_marks(log) and time.monotonic() < deadline:
            time.sleep(0.01)
        if not probe_marks(log):
            return None
        if not crossfade:
            time.sleep(0.2)
            return share_over(process.pid, 2.0)
        time.sleep(2.5)  # the whole page shown and waiting
        pointer.click(400, 300)
        time.sleep(0.1)
        return share_over(process.pid, 1.8)
    finally:
        process.send_signal(signal.SIGKILL)
        process.wait()


STEPS_LINE = re.compile(r"plain rounds: ([0-9.]+)% of one core, ([0-9.]+) frames shown a second, gap median "
                        r"([0-9.]+) ms worst ([0-9.]+) ms, (\d+) gaps")
CLICK_LINE = re.compile(r"click released to next frame shown: median ([0-9.]+) ms")


def run_ours(steps, env, cores, rounds):
    run = subprocess.run(["taskset", "-c", cores, steps, "all", str(rounds)], env=env, capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit("%s failed (exit %d):\n%s%s" % (steps, run.returncode, run.stdout, run.stderr))
    output = run.stdout
    figures, situation = {}, None
    for line in output.splitlines():
        if line.startswith("== "):
            situation = line[3:].split(":")[0]
        found = STEPS_LINE.search(line)
        if found and situation:
            figures[situation] = dict(cpu=float(found.group(1)), fps=float(found.group(2)),
                                      worst=float(found.group(4)), late=int(found.group(5)))
        found = CLICK_LINE.search(line)
        if found and situation:
            figures[situation]["click"] = float(found.group(1))
    return figures, output


def summary(values):
    values = [v for v in values if v is not None]
    if not values:
        return "-"
    return "%.1f [%.1f-%.1f]" % (statistics.median(values), min(values), max(values))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--steps", required=True, help="bench_frame_steps")
    parser.add_argument("--probe", required=True, help="bench_present_probe, preloaded into the peer")
    parser.add_argument("--peer", help="the peer's small game folder")
    parser.add_argument("--cores", default="0,1")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--rounds", type=int, default=2, help="rounds of each situation a run of ours")
    args = parser.parse_args()
    if short_run():
        args.runs, args.rounds = 1, 2
    peer_folder = usable_peer(args.peer)
    variants = ("letters", "crossfade") if peer_folder else ()

    scratch = tempfile.mkdtemp(prefix="orvane-frame-peer-")
    xvfb, display = start_display()
    try:
        home, runtime = os.path.join(scratch, "home"), os.path.join(scratch, "runtime")
        for path in (home, runtime):
            os.makedirs(path, mode=0o700)
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", HOME=home, XDG_DATA_HOME=home,
                   XDG_RUNTIME_DIR=runtime)
        env.pop("WAYLAND_DISPLAY", None)
        ours_env = dict(env, SDL_VIDEODRIVER="x11")
        peer_env = dict(env, LD_PRELOAD=os.path.abspath(args.probe))
        folders = {}
        for variant in variants:
            folder = os.path.join(scratch, variant)
            shutil.copytree(peer_folder, folder)
            os.chmod(folder, 0o755)
            shutil.copy(PEER_FONT, os.path.join(folder, "default.ttf"))
            if variant == "letters":
                script = os.path.join(folder, "0.txt")
                os.chmod(script, 0o644)
                with open(script, "rb") as f:
                    lines = f.read().split(b"\n")
                fields = lines[6].split(b",")
                fields[8] = b"40"
                lines[6] = b",".join(fields)
                with open(script, "wb") as f:
                    f.write(b"\n".join(lines))
            folders[variant] = folder
        pointer = Pointer(display) if peer_folder else None
        ours, peer = [], {"letters": [], "crossfade": []}
        for run in range(args.runs):
            for variant in variants:
                peer[variant].append(run_peer(folders[variant], peer_env, args.cores, pointer,
                                              variant == "crossfade", scratch))
            figures, output = run_ours(args.steps, ours_env, args.cores, args.rounds)
            ours.append(figures)
            if run == args.runs - 1:
                print(output)
        load = open("/proc/loadavg").read().split()[:3]
        print("== side by side on cores %s, %d runs each, medians [min-max]; load average at the end %s"
              % (args.cores, args.runs, " ".join(load)))
        if peer_folder:
            print("peer: letters appearing %s%% of one core; crossfade %s%%" %
                  (summary(peer["letters"]), summary(peer["crossfade"])))
        for situation in ("letters", "fade", "exchange"):
            rows = [o.get(situation, {}) for o in ours]
            print("ours, %-9s %s%% of one core, %s frames/s, worst gap %s ms, gaps over two intervals %s" %
                  (situation, summary([r.get("cpu") for r in rows]), summary([r.get("fps") for r in rows]),
                   summary([r.get("worst") for r in rows]), summary([r.get("late") for r in rows])))
        print("ours, click released to the next frame shown: %s ms" %
              summary([o.get("letters", {}).get("click") for o in ours]))
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
