#!/usr/bin/env bash
# Installs every Debian package the build, the game, the tests and the benchmarks use.
# Skips what is already there; uses sudo when not root.
set -euo pipefail
PACKAGES=(
  g++ cmake ninja-build pkg-config ccache git python3 python3-pil sqlite3 curl
  nlohmann-json3-dev libboost-dev libssl-dev libcurl4-openssl-dev libsqlite3-dev libpq-dev postgresql
  libhiredis-dev redis-server haproxy
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-dejavu-core
  libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev libtweeny-dev libsimdjson-dev
  clang-14 libclang-rt-14-dev libfuzzer-14-dev xvfb xauth
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
echo "installing: ${missing[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
