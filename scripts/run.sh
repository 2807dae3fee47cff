#!/usr/bin/env bash
# The demo: the program in debug mode on this desktop (or on a virtual display when there is none),
# in a throwaway program folder whose energy-saving period begins at the next whole minute that is
# at least a minute away. Power actions are printed, never performed (LULLMETER_POWER=dry-run); the
# printed power-off ends the program and the demo. Ctrl+C ends it at any time. What it shows and
# when: README.md.
set -euo pipefail
cd "$(dirname "$0")/.."
# Without a display the demo brings a desktop of its own: a window manager, a compositor (the notice
# bar's translucency), a notification area (the tray icon and its menu) and a screenshot tool.
desktop_packages=(openbox xcompmgr trayer x11-utils imagemagick)
if [ -z "${DISPLAY:-}" ]; then scripts/setup.sh "${desktop_packages[@]}"; else scripts/setup.sh; fi
if [ ! -x build/programfolder/lullmeter ]; then
  echo "demo: building the programs first (a few minutes, once)"
  cmake --preset default >/dev/null
  cmake --build --preset default -j"$(nproc)"
fi

demo=$(mktemp -d /tmp/lullmeter-demo.XXXXXX)
desktop=()  # the virtual desktop's processes, its X server first
bus=""
cleanup() {
  for (( i = ${#desktop[@]} - 1; i >= 0; i-- )); do kill "${desktop[i]}" 2>/dev/null || true; done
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
  # Xvfb picks a free display and writes its number when it accepts clients.
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$demo/display" >/dev/null 2>&1 &
  desktop+=($!)
  for _ in $(seq 100); do grep -q . "$demo/display" 2>/dev/null && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$demo/display")"
  [ "$DISPLAY" != ":" ] || { echo "demo: the virtual display did not start" >&2; exit 1; }
  openbox >/dev/null 2>&1 &
  desktop+=($!)
  xcompmgr >/dev/null 2>&1 &
  desktop+=($!)
  trayer --edge bottom --align right --widthtype pixel --width 120 --height 28 --transparent false >/dev/null 2>&1 &
  desktop+=($!)
  # The program adds its tray icon once, as it starts: the notification area must be there first.
  for _ in $(seq 100); do [[ $(xwininfo -root -tree 2>/dev/null) == *'("panel" "trayer")'* ]] && break; sleep 0.1; done
  echo "demo: no display here: a virtual desktop on $DISPLAY (Xvfb, openbox, xcompmgr, trayer); to look at it"
  echo "      from another terminal: DISPLAY=$DISPLAY import -window root shot.png"
fi
# Outside a desktop session (a container, ssh) there is no runtime folder; the program keeps its
# one-instance lock there.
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
