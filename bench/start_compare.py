#!/usr/bin/env python3
"""Start-up of the program against a bare Qt window with one label.

Runs build/bench/start_menu (the program up to its main menu on the screen) and
build/bench/start_reference (a QLabel window) in turn, each under /usr/bin/time -v,
on the X display in $DISPLAY (start one with `Xvfb :99 -screen 0 1920x1080x24 &` and
DISPLAY=:99), and prints the median wall time, peak memory (maximum resident set size) and
processor time (user + system) of each, and their ratios. On a busy machine the wall
time follows the load; the processor time much less.

    python3 bench/start_compare.py [build folder] [runs]
"""
import os
import re
import statistics
import subprocess
import sys
import time


def run_once(exe):
    start = time.perf_counter()
    done = subprocess.run(["/usr/bin/time", "-v", exe], capture_output=True, text=True)
    elapsed_ms = (time.perf_counter() - start) * 1000.0
    if done.returncode != 0:
        sys.exit(f"{exe} failed ({done.returncode}):\n{done.stderr}")
    def field(name):
        return float(re.search(re.escape(name) + r": ([\d.]+)", done.stderr).group(1))
    cpu_ms = (field("User time (seconds)") + field("System time (seconds)")) * 1000.0
    return elapsed_ms, field("Maximum resident set size (kbytes)") / 1024.0, cpu_ms


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    if not os.environ.get("DISPLAY"):
        sys.exit("No DISPLAY: run under an X server (e.g. Xvfb, see the README).")
    exes = {name: os.path.join(build, "bench", name) for name in ("start_menu", "start_reference")}
    results = {name: [] for name in exes}
    for name, exe in exes.items():  # warm the file cache first
        run_once(exe)
    for _ in range(runs):
        for name, exe in exes.items():  # interleaved, so that a busy moment hits both
            results[name].append(run_once(exe))
    medians = {}
    for name, samples in results.items():
        ms = statistics.median(s[0] for s in samples)
        mb = statistics.median(s[1] for s in samples)
        cpu = statistics.median(s[2] for s in samples)
        medians[name] = (ms, mb, cpu)
        print(f"{name:16} {ms:7.1f} ms  {mb:6.1f} MB  {cpu:7.1f} ms CPU  (medians of {runs})")
    (ms_m, mb_m, cpu_m), (ms_r, mb_r, cpu_r) = medians["start_menu"], medians["start_reference"]
    print(f"ratio            {ms_m / ms_r:7.2f} x   {mb_m / mb_r:6.2f} x  {cpu_m / cpu_r:7.2f} x")


if __name__ == "__main__":
    main()
