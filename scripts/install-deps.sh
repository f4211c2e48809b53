#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the simulator need. Quiet and quick
# when everything is already there.
set -euo pipefail

packages=(
  g++ clang libclang-rt-dev cmake make ninja-build pkg-config ca-certificates openssl curl iproute2 xdg-utils xvfb xauth x11-utils
  nlohmann-json3-dev libssl-dev libcurl4-openssl-dev libicu-dev libcpp-httplib-dev
  libcairo2-dev libpango1.0-dev libfontconfig-dev librsvg2-dev libsdl2-dev libx11-dev libxtst-dev fonts-noto-cjk
  libgtest-dev libgmock-dev libbenchmark-dev
  strongswan-charon strongswan-swanctl libcharon-extauth-plugins libcharon-extra-plugins
  libstrongswan-standard-plugins iputils-ping
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
