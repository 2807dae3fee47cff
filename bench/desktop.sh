#!/usr/bin/env bash
# The program side by side with a desktop power manager and a bare Qt tray program, on a virtual
# desktop with a window manager, a notification area and 10, 100 and 1000 mapped windows; prints
# the figures and their ratios (about 25 minutes with the defaults). Options go to the driver:
#   bench/desktop.sh [--seconds 60] [--windows 10,100,1000] [--starts 11] [--display :N] [--build DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
# The driver reads the options before anything is installed or built: --help, or a mistake in them,
# ends the script at once with the driver's status (0, or 2 and the usage line).
options_fine=3
status=0
/usr/bin/python3 -B -c "import sys; sys.path[0] = 'bench'; import desktop_bench
desktop_bench.arguments(sys.argv[1:]); sys.exit($options_fine)" "$@" || status=$?
[ "$status" -eq "$options_fine" ] || exit "$status"
missing=()
for tool in Xvfb:xvfb openbox:openbox trayer:trayer xfce4-power-manager:xfce4-power-manager gdbus:libglib2.0-bin \
  dbus-run-session:dbus; do
  command -v "${tool%%:*}" >/dev/null 2>&1 || missing+=("${tool##*:}")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "bench: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null 2>&1 ||
    { apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; }
fi
[ -d build ] || cmake --preset default >/dev/null
cmake --build --preset default --target lullmeter lullmeter-makedb bench_windows bench_watch bench_trayclock >/dev/null
exec dbus-run-session -- /usr/bin/python3 bench/desktop_bench.py "$@"
