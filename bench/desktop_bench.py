"""The program side by side with what a Linux user would run instead, on a desktop like theirs.

Started by bench/desktop.sh (inside a private session bus). On a virtual display with a window
manager (openbox) and a notification area (trayer), for each count of mapped windows:
  - how long the shutdown-dialog watcher's look at the desktop takes (bench_watch);
  - processor time per minute, wake-ups per second and resident memory of each subject while it
    only waits (the program outside any energy-saving period with the watcher off and on, a desktop
    power manager, a bare Qt program with a tray icon and a one-second timer), and the X server's
    processor time meanwhile;
  - with the watcher on, how long a window titled as the shutdown dialog stays before it is asked
    to close, once on each of several fresh starts of the program.
Then the time from start to "Service Started" against the bare Qt program's first event-loop turn
and the power manager's bus name. Figures are printed with their ratios to the peers.
"""

import argparse
import glob
import math
import os
import select
import shutil
import signal
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build")
# Past the start-up's one-off work: the infection check five seconds after the start, which makes and
# unloads its window, is the start's, not the idle program's.
SETTLE_S = 10
SHUTDOWN_TITLE = "Shut Down Windows"
CATCH_WAIT_S = 30
QUIET_XSERVER_S_PER_S = 0.002
QUIET_WAIT_S = 180
POWER_MANAGER = ["xfce4-power-manager", "--no-daemon"]
POWER_MANAGER_NAME = "org.xfce.PowerManager"


def task_figures(pid):
    """Processor nanoseconds and context switches of each thread of a process, by thread id."""
    figures = {}
    for task in glob.glob(f"/proc/{pid}/task/*"):
        try:
            with open(f"{task}/schedstat") as f:
                cpu_ns = int(f.read().split()[0])
            with open(f"{task}/status") as f:
                switches = sum(int(line.split()[1]) for line in f if "ctxt_switches" in line)
            figures[task.rsplit("/", 1)[1]] = (cpu_ns, switches)
        except (FileNotFoundError, ProcessLookupError):
            pass
    return figures


def task_delta(before, after):
    """Processor seconds and context switches between two looks: the threads alive at the second
    look, each from the first look or from its start. A thread that ended between the two drops out
    with what it did meanwhile, never with what it did before (a sum over the threads of each look
    would subtract that)."""
    cpu_ns, switches = 0, 0
    for tid, (cpu, sw) in after.items():
        cpu0, sw0 = before.get(tid, (0, 0))
        cpu_ns += cpu - cpu0
        switches += sw - sw0
    return cpu_ns / 1e9, switches


def resident_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


class Line:
    """Reads a process's output in the background; remembers when each line came."""

    def __init__(self, stream):
        self.lines = []
        self.cond = threading.Condition()
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        for raw in iter(stream.readline, b""):
            with self.cond:
                self.lines.append((time.monotonic(), raw.decode(errors="replace").rstrip("\n")))
                self.cond.notify_all()

    def wait_for(self, text, timeout, after=0):
        """Time of the first line from index `after` on that contains text, or None."""
        deadline = time.monotonic() + timeout
        with self.cond:
            while True:
                for i in range(after, len(self.lines)):
                    if text in self.lines[i][1]:
                        return self.lines[i][0], i + 1
                left = deadline - time.monotonic()
                if left <= 0:
                    return None, len(self.lines)
                self.cond.wait(left)


def stop(proc):
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


class Desktop:
    def __init__(self, display=None):
        self.procs = []
        r, w = os.pipe()
        xvfb = subprocess.Popen(["Xvfb"] + ([display] if display else []) + ["-displayfd", str(w), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                                pass_fds=(w,), stderr=subprocess.DEVNULL)
        os.close(w)
        self.procs.append(xvfb)
        self.xvfb = xvfb.pid
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(r, 16)
            if not chunk:
                raise SystemExit("bench: Xvfb did not start")
            number += chunk
        os.close(r)
        os.environ["DISPLAY"] = ":" + number.decode().strip()
        self.procs.append(subprocess.Popen(["openbox"], stderr=subprocess.DEVNULL))
        self.procs.append(subprocess.Popen(["trayer", "--edge", "bottom", "--align", "right", "--widthtype", "pixel",
                                            "--width", "120", "--height", "28", "--transparent", "false"],
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        time.sleep(2)

    def close(self):
        for p in reversed(self.procs):
            stop(p)


def wait_until_quiet(xvfb):
    """Waits (bounded) until the window manager has done decorating: the X server idle for a second."""
    deadline = time.monotonic() + QUIET_WAIT_S
    before = task_figures(xvfb)
    while time.monotonic() < deadline:
        time.sleep(1)
        now = task_figures(xvfb)
        if task_delta(before, now)[0] < QUIET_XSERVER_S_PER_S:
            return
        before = now


def program_folder(watcher_on):
    folder = tempfile.mkdtemp(prefix="lullmeter-bench.")
    shutil.copytree(os.path.join(BUILD, "programfolder"), folder, dirs_exist_ok=True)
    # Every day's period from 23:59 to midnight: the program only watches the schedule.
    database = os.path.join(folder, "bin", "data.mde")
    subprocess.run([os.path.join(BUILD, "bin", "lullmeter-makedb"), "--demo-period", "23:59", "00:00", database], check=True,
                   stdout=subprocess.DEVNULL)
    with sqlite3.connect(database) as db:
        db.execute("UPDATE winmain SET SHUTDOWN=?", (1 if watcher_on else 0,))
    return folder


class Subject:
    def __init__(self, name, argv, ready_text=None, env=None, bus_name=None):
        self.name, self.argv, self.ready_text, self.env, self.bus_name = name, argv, ready_text, env or {}, bus_name

    def start(self):
        """Starts it; returns the process and the seconds until it was ready."""
        waiter = None
        if self.bus_name:
            waiter = subprocess.Popen(["gdbus", "wait", "--session", "--timeout", "30", self.bus_name])
            time.sleep(0.3)
        began = time.monotonic()
        proc = subprocess.Popen(self.argv, env={**os.environ, **self.env}, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        output = Line(proc.stdout)
        ready = None
        if waiter:
            waiter.wait(30)
            ready = time.monotonic()
        elif self.ready_text:
            ready, _ = output.wait_for(self.ready_text, 30)
        return proc, output, (ready - began if ready else float("nan"))


def idle_figures(subject, seconds, xvfb):
    proc, output, _ = subject.start()
    time.sleep(SETTLE_S)
    own0, x0 = task_figures(proc.pid), task_figures(xvfb)
    time.sleep(seconds)
    own1, x1 = task_figures(proc.pid), task_figures(xvfb)
    cpu, switches = task_delta(own0, own1)
    xserver, _ = task_delta(x0, x1)
    figures = {"cpu": cpu * 60 / seconds, "wakeups": switches / seconds,
               "xserver": xserver * 60 / seconds, "rss": resident_mib(proc.pid)}
    stop(proc)
    return figures


def catch_times(subject, windows, starts):
    """Milliseconds from a shutdown dialog's appearance to the request to close it, one dialog on each
    of `starts` fresh starts of the program, shown past the start's one-off work: once it has caught
    one, the program shows its own shutdown menu and watches no more, so a second dialog in the same
    run would never be asked to close. Returns the times and the number of the start whose dialog was
    not caught, if one was not: that dialog stays, and the next start would catch it at once."""
    proc, output = windows
    times = []
    for start in range(1, starts + 1):
        program, _, ready = subject.start()
        if math.isnan(ready):
            stop(program)
            raise SystemExit(f"bench: {subject.name} did not start")
        time.sleep(SETTLE_S)
        after = len(output.lines)
        proc.stdin.write(b"show\n")
        proc.stdin.flush()
        at, index = output.wait_for("asked to close after", CATCH_WAIT_S, after)
        stop(program)
        if at is None:
            return times, start
        times.append(int(output.lines[index - 1][1].split()[4]) / 1000)
    return times, None


def watcher_look():
    run = subprocess.run([os.path.join(BUILD, "bin", "bench_watch")], capture_output=True, text=True, timeout=600)
    words = run.stdout.split()
    return {words[i]: int(words[i + 1]) for i in range(0, len(words) - 1, 2)}


def ratio(a, b):
    return a / b if b else float("inf")


def window_counts(text):
    try:
        counts = [int(n) for n in text.split(",")]
    except ValueError:
        raise argparse.ArgumentTypeError(f"not counts separated by commas: {text}") from None
    if any(n < 0 for n in counts):
        raise argparse.ArgumentTypeError(f"a count below zero: {text}")
    return counts


def arguments(argv=None):
    """The options, or the end of the program (the help, or the usage and status 2 for a mistake):
    bench/desktop.sh reads them so before it installs or builds anything."""
    parser = argparse.ArgumentParser(prog="desktop.sh", description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=float, default=60, help="length of each idle measurement")
    parser.add_argument("--windows", type=window_counts, default="10,100,1000", help="counts of mapped windows")
    parser.add_argument("--starts", type=int, default=11,
                        help="starts of each program timed; as many fresh starts, for each count of windows, each "
                             "timed on its catch of one shutdown dialog")
    parser.add_argument("--build", default=BUILD, help="the build folder whose programs are measured")
    parser.add_argument("--display", help="the virtual display's number, such as :91 (else the first free one)")
    return parser.parse_args(argv)


def main():
    global BUILD
    args = arguments()
    BUILD = args.build
    counts = args.windows

    folders = {on: program_folder(on) for on in (False, True)}
    program_env = {"LULLMETER_POWER": "dry-run", "LULLMETER_LOG_STDERR": "1"}
    off = Subject("Lullmeter, watcher off", [os.path.join(folders[False], "lullmeter"), "-debug"],
                  "Service Started", program_env)
    on = Subject("Lullmeter, watcher on", [os.path.join(folders[True], "lullmeter"), "-debug"],
                 "Service Started", program_env)
    qt = Subject("bare Qt tray program, 1 s timer", [os.path.join(BUILD, "bin", "bench_trayclock")], "ready")
    pm = Subject("power manager (xfce4-power-manager)", POWER_MANAGER, env={"NO_AT_BRIDGE": "1"},
                 bus_name=POWER_MANAGER_NAME)
    desktop = Desktop(args.display)
    results = {}
    try:
        # Once before measuring: the first start of the power manager starts its settings service.
        stop(pm.start()[0])
        for count in counts:
            proc = subprocess.Popen([os.path.join(BUILD, "bin", "bench_windows"), str(count), SHUTDOWN_TITLE],
                                    stdin=subprocess.PIPE, stdout=subprocess.PIPE)
            output = Line(proc.stdout)
            if output.wait_for("ready", 120)[0] is None:
                raise SystemExit(f"bench: {count} windows did not appear")
            wait_until_quiet(desktop.xvfb)
            look = watcher_look()
            print(f"\n== {count} mapped windows ({look['windows']} X windows): the watcher's look "
                  f"{look['first_us'] / 1000:.1f} ms the first time, {look['median_us'] / 1000:.3f} ms after "
                  f"(median of {look['looks']})", flush=True)
            row = {"look": look}
            for subject in (off, on, qt, pm):
                row[subject.name] = idle_figures(subject, args.seconds, desktop.xvfb)
                f = row[subject.name]
                print(f"{subject.name:40s} {f['cpu']:8.4f} s/min  {f['wakeups']:9.1f} wake-ups/s  "
                      f"X server {f['xserver']:7.4f} s/min  {f['rss']:6.1f} MiB", flush=True)
            catch, missed = catch_times(on, (proc, output), args.starts)
            if catch:
                print(f"shutdown dialog asked to close after {statistics.median(catch):.1f} ms (median), "
                      f"{max(catch):.1f} ms at most, of {len(catch)} fresh starts: "
                      f"{', '.join(f'{t:.1f}' for t in catch)}", flush=True)
            if missed:
                print(f"shutdown dialog NOT asked to close within {CATCH_WAIT_S} s on fresh start {missed}; "
                      f"no later start tried (the dialog stays)", flush=True)
            results[count] = row
            stop(proc)

        starts = {s.name: [] for s in (off, qt, pm)}
        for _ in range(args.starts):
            for subject in (off, qt, pm):
                proc, _, seconds = subject.start()
                starts[subject.name].append(seconds)
                stop(proc)
                time.sleep(0.5)
    finally:
        desktop.close()
        for folder in folders.values():
            shutil.rmtree(folder, ignore_errors=True)

    report(results, {k: statistics.median(v) for k, v in starts.items()}, off, on, qt, pm)


def report(results, starts, off, on, qt, pm):
    print("\n== Ratios (the program / the peer)")
    for count, row in results.items():
        o, w, q, p = row[off.name], row[on.name], row[qt.name], row[pm.name]
        print(f"{count} windows: watcher off {ratio(o['cpu'], q['cpu']):.2f}x the Qt program, "
              f"{ratio(o['cpu'], p['cpu']):.2f}x the power manager; watcher on {ratio(w['cpu'], q['cpu']):.2f}x "
              f"the Qt program, {ratio(w['cpu'], o['cpu']):.2f}x watcher off; X server with the watcher on "
              f"{ratio(w['xserver'], o['xserver']):.2f}x with it off; resident {o['rss'] - q['rss']:+.1f} MiB "
              f"against the Qt program, {o['rss'] - p['rss']:+.1f} MiB against the power manager")
    print(f"start: {starts[off.name] * 1000:.0f} ms to \"Service Started\", the Qt program "
          f"{starts[qt.name] * 1000:.0f} ms to its first event-loop turn "
          f"({ratio(starts[off.name], starts[qt.name]):.2f}x), the power manager {starts[pm.name] * 1000:.0f} ms "
          f"to its bus name ({ratio(starts[off.name], starts[pm.name]):.2f}x)")


if __name__ == "__main__":
    sys.exit(main())
