#!/usr/bin/env bash
# The watching state of the real program on the host backend: the program runs SECONDS seconds in
# debug mode on a virtual display, outside any energy-saving period, with the shutdown-dialog
# watcher on or off. Prints the program's own user and system seconds and its peak resident size
# (GNU time): bench/idle_host.sh on|off [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
watcher=${1:-off}
seconds=${2:-60}
folder=$(mktemp -d /tmp/lullmeter-bench.XXXXXX)
trap 'rm -rf "$folder"' EXIT
cp -r build/programfolder/. "$folder/"
# A period that is not now: every day from 23:59 to midnight.
build/bin/lullmeter-makedb --demo-period 23:59 00:00 "$folder/bin/data.mde"
if [ "$watcher" = on ]; then
  /usr/bin/python3 -c "import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); c.execute('UPDATE winmain SET SHUTDOWN=1'); c.commit()" "$folder/bin/data.mde"
fi
export LULLMETER_POWER=dry-run
export DISPLAY=${BENCH_DISPLAY:-:78}
Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$folder"' EXIT
sleep 1
dbus-run-session -- /usr/bin/time -f "watcher $watcher, $seconds s: user %U s, system %S s, peak resident %M KiB" \
  timeout --preserve-status -s TERM "$seconds" "$folder/lullmeter" -debug 2>&1 >/dev/null | grep '^watcher' || true
