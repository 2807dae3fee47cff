#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and any named as arguments (what one
# script alone needs). Idempotent and quiet when all are present.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite
  libsodium-dev libsystemd-dev libxcb1-dev libfwupd-dev
  libgtest-dev libgmock-dev
  xvfb xauth dbus dbus-x11 python3-dbusmock libxml2-utils polkitd
  clang libclang-rt-dev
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
