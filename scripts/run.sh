#!/usr/bin/env bash
# The demo: the program in debug mode on this desktop (or on a virtual display when there is none),
# in a throwaway program folder whose energy-saving period begins at the next whole minute that is
# at least a minute away. Power actions are printed, never performed (LULLMETER_POWER=dry-run); the
# printed power-off ends the program and the demo. Ctrl+C ends it at any time. What it shows and
# when: README.md.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [ ! -x build/programfolder/lullmeter ]; then
  echo "demo: building the programs first (a few minutes, once)"
  cmake --preset default >/dev/null
  cmake --build --preset default -j"$(nproc)"
fi

demo=$(mktemp -d /tmp/lullmeter-demo.XXXXXX)
xvfb=""
bus=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  [ -n "$bus" ] && kill "$bus" 2>/dev/null
  rm -rf "$demo"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
cp -r build/programfolder/. "$demo/"

# A period starts at a whole minute (the schedule holds HH:MM): the first one a minute away or more.
now=$(date +%s)
begins=$(( (now + 60 + 59) / 60 * 60 ))
start=$(date -d "@$begins" +%H:%M)
build/bin/lullmeter-makedb --demo-period "$start" 00:00 "$demo/bin/data.mde"
echo "demo: the energy-saving period begins at $start, in $(( begins - now )) s; the notice bar then counts"
echo "      down ten minutes (the mouse or the space bar starts it again), then the power-off is printed."
echo "      Ctrl+C ends the demo. Program folder: $demo (removed at the end)"

if [ -z "${DISPLAY:-}" ]; then
  n=77
  while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  export DISPLAY=":$n"
  echo "demo: no display, running on the virtual display $DISPLAY (Xvfb); nothing is seen, the events are printed"
  Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
fi
# Outside a desktop session (a container, ssh) Qt warns at every start that this is unset.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$demo/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

# The service control reaches the user's service manager over the session bus: outside a desktop
# session the demo starts one of its own (quietly: its daemon's warnings say nothing about the demo).
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  started=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null)
  export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$started")
  bus=$(sed -n 2p <<<"$started")
fi

export LULLMETER_POWER=dry-run LULLMETER_LOG_STDERR=1
status=0
"$demo/lullmeter" -debug || status=$?
echo "demo: the program ended (status $status)"
