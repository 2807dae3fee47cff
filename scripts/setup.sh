#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and any named as arguments (what one
# script alone needs). Idempotent and quiet when all are present.
set -euo pipefail

packages=(
  # The build: its tools, the libraries it links, the SQLite driver that writes the delivered database.
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite
  libsodium-dev libsystemd-dev libxcb1-dev libfwupd-dev libglib2.0-dev libfontconfig-dev
  # The tests: GoogleTest; the host tests' firmware signatures, display, private bus, and the
  # checks of the installed bus policy (xmllint, dbus-send). dbus-x11 brings dbus-launch, without
  # which no bus could be autolaunched through X11 and the session bus test could not see one.
  # python3 reads the desktop benchmark's options in their test; the flood of the privileged part
  # is answered by the machine's own polkitd. xauth, which xvfb only recommends, is what xvfb-run
  # needs: the programs' and the README's way to run on a virtual display.
  libgtest-dev libjcat-dev
  xvfb xauth dbus dbus-x11 libxml2-utils python3 polkitd
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
