#!/usr/bin/env bash
# Installs every Debian package that building, testing and playing Block Vantor needs, and the
# browser tests' npm packages as their lock file pins them.
# Idempotent: apt-get update runs only when a package is missing and npm only when the lock file
# changed, so a ready machine passes in well under a second.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libcurl4-openssl-dev nlohmann-json3-dev nettle-dev libfmt-dev libfreetype-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  openssl python3
  xvfb xauth xdotool
  fonts-lato fonts-open-sans fonts-dejavu-core
  libevent-dev libcpp-httplib-dev libsqlite3-dev libhiredis-dev libjemalloc-dev redis-server wrk
  emscripten python3-fonttools nodejs chromium
  clang-14 libclang-rt-14-dev
)

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

# A Node.js from elsewhere may bring its own npm; Debian's npm is only for Debian's Node.js.
if ! command -v npm >/dev/null; then
  missing+=(npm)
fi

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
  fi
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser tests drive the system's Chromium: playwright-core downloads no browser.
browser_tests="$(dirname "$0")/../tests/web"
if [ ! -f "$browser_tests/node_modules/.package-lock.json" ] ||
   [ "$browser_tests/package-lock.json" -nt "$browser_tests/node_modules/.package-lock.json" ]; then
  echo "setup: installing the browser tests' npm packages"
  (cd "$browser_tests" && npm ci --no-audit --no-fund --loglevel=error)
fi
