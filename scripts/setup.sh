#!/usr/bin/env bash
# Installs every Debian package that building, testing and playing Block Vantor needs.
# Idempotent: apt-get update runs only when a package is missing, so a ready machine passes in well under a second.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libcurl4-openssl-dev nlohmann-json3-dev nettle-dev libfmt-dev libfreetype-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  openssl python3
  xvfb xauth xdotool
  fonts-lato fonts-open-sans fonts-dejavu-core
  libcpp-httplib-dev libsqlite3-dev libhiredis-dev redis-server wrk
)

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "setup: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
