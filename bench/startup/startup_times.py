#!/usr/bin/env python3
"""Times processes from exec to a marker they print, and to their exit.

  startup_times.py RUNS 'NAME|MARK|COMMAND' ...

MARK is `event` (the first line on standard output, as the event log with --events -),
`frame` (the line "tessary: first frame" on standard error), `request=LOG` (the start of the
last request in LOG, an nginx access log of `$msec $request_time ...` lines) or `exit` (none). The commands run
in turn, one round after another, after one warm-up round. For each: the median, minimum and
maximum of exec -> marker, exec -> exit, CPU time (user + system) and peak RSS, and the median
of the marker times over the first command's, pair by pair.
"""
import os
import shlex
import statistics
import subprocess
import sys
import time

FRAME_MARK = b"tessary: first frame"


def request_start(log):
    """Wall-clock start of the last request in an access log: its end less its duration."""
    with open(log) as f:
        lines = [line.split() for line in f if line.strip()]
    if not lines:
        return None
    end, duration = float(lines[-1][0]), float(lines[-1][1])
    return end - duration


def log_lines(mark):
    if not mark.startswith("request="):
        return 0
    try:
        with open(mark.split("=", 1)[1]) as f:
            return sum(1 for _ in f)
    except FileNotFoundError:
        return 0


def run_once(mark, argv):
    lines_before = log_lines(mark)
    wall_start = time.time()
    start = time.monotonic()
    out = subprocess.PIPE if mark == "event" else subprocess.DEVNULL
    err = subprocess.PIPE if mark == "frame" else subprocess.DEVNULL
    proc = subprocess.Popen(argv, stdout=out, stderr=err, stdin=subprocess.DEVNULL)
    marked = None
    stream = proc.stdout if mark == "event" else proc.stderr if mark == "frame" else None
    if stream:
        for line in stream:
            if mark == "event" or line.startswith(FRAME_MARK):
                marked = time.monotonic()
                break
        stream.read()
    _, status, usage = os.wait4(proc.pid, 0)
    end = time.monotonic()
    proc.returncode = os.waitstatus_to_exitcode(status)
    if mark.startswith("request="):
        # A transfer cut short at exit is logged when the server notices.
        deadline = time.monotonic() + 3
        while log_lines(mark) <= lines_before and time.monotonic() < deadline:
            time.sleep(0.01)
        began = request_start(mark.split("=", 1)[1])
        if began is not None:
            marked = start + (began - wall_start)
    if marked is None:
        marked = end
    return {
        "mark": (marked - start) * 1000,
        "wall": (end - start) * 1000,
        "cpu": (usage.ru_utime + usage.ru_stime) * 1000,
        "rss": usage.ru_maxrss / 1024,
        "code": proc.returncode,
    }


def main():
    runs = int(sys.argv[1])
    entries = []
    for entry in sys.argv[2:]:
        name, mark, command = entry.split("|", 2)
        entries.append((name, mark, shlex.split(command)))
    results = {name: [] for name, _, _ in entries}
    for round_ in range(runs + 1):
        for name, mark, argv in entries:
            r = run_once(mark, argv)
            if r["code"] != 0:
                print(f"{name}: exit status {r['code']}", file=sys.stderr)
            if round_ > 0:
                results[name].append(r)
    first = entries[0][0]
    print(f"{runs} runs each, medians (min-max)")
    for name, mark, _ in entries:
        rows = results[name]

        def fig(key, fmt):
            values = [r[key] for r in rows]
            return fmt % (statistics.median(values), min(values), max(values))

        def med(key):
            return statistics.median(r[key] for r in rows)

        label = "request" if mark.startswith("request=") else mark
        line = f"  {name:<22} to {label:<7} {fig('mark', '%6.1f ms (%.1f-%.1f)')}"
        line += f"  exit {med('wall'):6.1f} ms  cpu {med('cpu'):5.1f} ms  peak RSS {med('rss'):6.1f} MiB"
        if name != first:
            ratios = [r["mark"] / f["mark"] for r, f in zip(rows, results[first])]
            line += f"  ratio to {first} {statistics.median(ratios):.2f}"
        print(line)


if __name__ == "__main__":
    main()
