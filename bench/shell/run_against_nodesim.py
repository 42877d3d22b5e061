#!/usr/bin/env python3
"""Runs `dryer` headless against `nodesim` for a while and reports what the
panel costs: CPU time (user + system, as a share of one core), peak resident
memory, and the time from start to the first accepted status frame.

    bench/shell/run_against_nodesim.py [--build DIR] [--seconds N]

The first accepted frame is seen from outside: the simulator raises a
shutdown before the panel starts, and the panel's warning window shows it as
soon as a frame has been taken: by its 100 ms tick, polled every 10 ms, so the
figure may lie up to about 110 ms after the frame. The link reads the answer
to its first message (sent at 350 ms) at its second exchange, 700 ms after
the timers start.
Goals: under 2 % of one core, under 50 MB resident, first frame within 1 s.
"""
import argparse
import os
import resource
import shutil
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))


def connect(path, timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            s = socket.socket(socket.AF_UNIX)
            s.connect(path)
            return s.makefile("rw")
        except OSError:
            time.sleep(0.005)
    sys.exit("bench: no socket at " + path)


def ask(f, line):
    f.write(line + "\n")
    f.flush()
    return f.readline().strip()


def proc_times(pid):
    """User + system CPU seconds and peak RSS (kB) of a running process."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    cpu = (int(fields[11]) + int(fields[12])) / ticks
    peak = 0
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                peak = int(line.split()[1])
    return cpu, peak


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(SOURCE, "build", "default"))
    ap.add_argument("--seconds", type=float, default=60)
    args = ap.parse_args()
    dryer = os.path.join(args.build, "src", "dryer", "dryer")
    nodesim = os.path.join(args.build, "tools", "nodesim", "nodesim")
    for p in (dryer, nodesim):
        if not os.access(p, os.X_OK):
            sys.exit(f"bench: {p} missing; build the targets dryer and nodesim first")

    work = tempfile.mkdtemp(prefix="dryer_bench_")
    sim = panel = None
    try:
        root = os.path.join(work, "panel")
        os.makedirs(os.path.join(root, "Hard Disk"))
        tty = os.path.join(work, "com1")
        sim_log = open(os.path.join(work, "nodesim.log"), "w")
        sim = subprocess.Popen([nodesim, "--link", tty, "--control", os.path.join(work, "sim.sock"),
                                "--no-stdin"], stdout=sim_log, stderr=sim_log)
        control = connect(os.path.join(work, "sim.sock"), 5)
        ask(control, "shutdown 15 1")

        automation = os.path.join(work, "panel.sock")
        started = time.monotonic()
        panel = subprocess.Popen([dryer, "--root", root, "--usb", os.path.join(work, "usb"),
                                  "--port", tty, "--headless", "--automation", automation],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        f = connect(automation, 10)
        channel_up = time.monotonic() - started
        first_frame = None
        while time.monotonic() - started < 10:
            if ask(f, "visible WARNING_WINDOW") == "ok 1":
                first_frame = time.monotonic() - started
                break
            time.sleep(0.01)
        ask(control, "clear")
        f.close()  # an open client would cost the panel nothing, but be fair

        cpu_start, _ = proc_times(panel.pid)
        wall_start = time.monotonic()
        time.sleep(args.seconds)
        cpu_end, peak_kb = proc_times(panel.pid)
        wall = time.monotonic() - wall_start
        cpu = cpu_end - cpu_start

        print(f"run time            {wall:8.1f} s (after start-up)")
        print(f"CPU time            {cpu:8.2f} s = {100 * cpu / wall:5.2f} % of one core   (goal < 2 %)")
        print(f"peak resident       {peak_kb / 1024:8.1f} MB                   (goal < 50 MB)")
        print(f"automation up       {channel_up * 1000:8.0f} ms after start")
        if first_frame is None:
            print("first frame         none within 10 s                     (goal < 1 s)")
        else:
            print(f"first frame         {first_frame * 1000:8.0f} ms after start          (goal < 1000 ms)")
    finally:
        for p in (panel, sim):
            if p is not None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
