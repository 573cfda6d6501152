#!/usr/bin/env python3
"""Start-up of the program against a bare Qt window with one label.

Runs build/bench/start_menu (the program up to its main menu on the screen) and
build/bench/start_reference (a QLabel window, at its own size and at the main menu's
size) in turn, each under /usr/bin/time -v, on the X display in $DISPLAY; under a virtual
display of its own, started and stopped with the run:
`xvfb-run -a -s "-screen 0 1920x1080x24" python3 bench/start_compare.py`. Prints for each the
median wall time from the start of the process to its window on the screen, peak memory
(maximum resident set size) and processor time (user + system), and the ratios of the
program to each reference. On a busy machine the wall time follows the load; the
processor time much less.

    python3 bench/start_compare.py [build folder] [runs]
"""
import os
import re
import statistics
import subprocess
import sys
import time


def run_once(cmd, tries=3):
    start = time.perf_counter()
    done = subprocess.run(["/usr/bin/time", "-v"] + cmd, capture_output=True, text=True)
    elapsed_ms = (time.perf_counter() - start) * 1000.0
    if done.returncode != 0:
        # A busy X server now and then refuses a connection: that run is taken again.
        if tries > 1 and "could not connect to display" in done.stderr:
            return run_once(cmd, tries - 1)
        sys.exit(f"{cmd[0]} failed ({done.returncode}):\n{done.stderr}")

    def field(name):
        return float(re.search(re.escape(name) + r": ([\d.]+)", done.stderr).group(1))
    cpu_ms = (field("User time (seconds)") + field("System time (seconds)")) * 1000.0
    size = done.stdout.strip().splitlines()[-1] if done.stdout.strip() else ""
    return (elapsed_ms, field("Maximum resident set size (kbytes)") / 1024.0, cpu_ms), size


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    if not os.environ.get("DISPLAY"):
        sys.exit("No DISPLAY: run under an X server (e.g. Xvfb, see the README).")
    bench = os.path.join(build, "bench")
    _, menu_size = run_once([os.path.join(bench, "start_menu")])  # also warms the file cache
    w, h = menu_size.split("x")
    cmds = {
        "start_menu": [os.path.join(bench, "start_menu")],
        "label window": [os.path.join(bench, "start_reference")],
        f"label {menu_size}": [os.path.join(bench, "start_reference"), w, h],
    }
    samples = {name: [] for name in cmds}
    for cmd in cmds.values():
        run_once(cmd)
    for _ in range(runs):
        for name, cmd in cmds.items():  # interleaved, so that a busy moment hits all
            samples[name].append(run_once(cmd)[0])
    med = {}
    print(f"medians of {runs} runs       wall ms   peak MB    CPU ms")
    for name, s in samples.items():
        med[name] = [statistics.median(x[i] for x in s) for i in range(3)]
        print(f"{name:24} {med[name][0]:8.1f}  {med[name][1]:8.1f}  {med[name][2]:8.1f}")
    for name in list(cmds)[1:]:
        r = [med["start_menu"][i] / med[name][i] for i in range(3)]
        print(f"start_menu / {name:11} {r[0]:8.2f}x {r[1]:8.2f}x {r[2]:8.2f}x")


if __name__ == "__main__":
    main()
