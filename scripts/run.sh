#!/usr/bin/env bash
# A safe demo: a Monday evening on the simulated machine in virtual time. Power actions are
# printed in the trace, never performed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
[ -x build/bin/lullmeter-scenario ] || { cmake --preset default >/dev/null; cmake --build --preset default -j"$(nproc)"; }
QT_QPA_PLATFORM=offscreen build/bin/lullmeter-scenario --trace "${@:-tests/scenarios/demo_monday_evening.scn}"
