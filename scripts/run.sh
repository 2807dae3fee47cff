#!/usr/bin/env bash
# The demo: the program in debug mode on this desktop (or on a virtual display when there is none),
# with an energy-saving period that begins a minute from now. Power actions are printed, never
# performed (LULLMETER_POWER=dry-run). Ctrl+C ends it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [ ! -x build/programfolder/lullmeter ]; then
  cmake --preset default >/dev/null
  cmake --build --preset default -j"$(nproc)"
fi

demo=$(mktemp -d /tmp/lullmeter-demo.XXXXXX)
cp -r build/programfolder/. "$demo/"
start=$(date -d '+1 minute' +%H:%M)
build/bin/lullmeter-makedb --demo-period "$start" 00:00 "$demo/bin/data.mde"
echo "demo: program folder $demo; the energy-saving period begins at $start"

if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:77
  echo "demo: no display, running on the virtual display $DISPLAY (Xvfb); nothing is seen, the events are printed"
  Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null || true' EXIT
  sleep 1
fi

export LULLMETER_POWER=dry-run LULLMETER_LOG_STDERR=1
if [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  "$demo/lullmeter" -debug
else
  dbus-run-session -- "$demo/lullmeter" -debug
fi
