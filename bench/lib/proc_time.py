#!/usr/bin/env python3
"""Runs a command as a whole process and writes its costs, as /usr/bin/time -f '%e %U %S %M'
does, but the times to the microsecond (GNU time prints hundredths, too coarse for a 64 MiB
transfer):

  proc_time.py OUT COMMAND [ARG...]

OUT gets one line: wall seconds, user seconds, system seconds, peak RSS in KiB. The command runs
under /usr/bin/time, which measures its peak RSS (a child spawned by this Python process would
count the interpreter's pages, mapped before its exec, in its own peak); the times are wait4's
for that pair of processes, GNU time's own share (well under a millisecond) included, as it is
for every command measured. Standard streams are the command's; the exit status is the
command's.
"""
import os
import sys
import time


def main():
    out, argv = sys.argv[1], sys.argv[2:]
    rss_file = out + ".rss"
    timed = ["/usr/bin/time", "-f", "%M", "-o", rss_file, "--"] + argv
    start = time.monotonic()
    pid = os.posix_spawn(timed[0], timed, os.environ)
    _, status, usage = os.wait4(pid, 0)
    wall = time.monotonic() - start
    with open(rss_file) as f:
        # GNU time writes "Command exited with non-zero status N" before the figure.
        rss = f.read().split()[-1]
    os.unlink(rss_file)
    with open(out, "w") as f:
        f.write(f"{wall:.6f} {usage.ru_utime:.6f} {usage.ru_stime:.6f} {rss}\n")
    return os.waitstatus_to_exitcode(status)


if __name__ == "__main__":
    sys.exit(main())
