#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Fizzmarsh need.
# Prints what it installs; does nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  fonts-quicksand fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev libsdl2-gfx-dev libbox2d-dev
  xvfb xauth imagemagick xdotool openbox python3
  libcpp-httplib-dev libsqlite3-dev libpq-dev postgresql wrk curl
  # the updater: downloads, archives, signatures
  libcurl4-openssl-dev libzip-dev libsodium-dev zip
  # packaging: the .deb (dpkg-shlibdeps reads the programs' libraries, file tells ELF from
  # the rest) and the validators of the desktop entry and the metainfo
  dpkg-dev file desktop-file-utils appstream
  # the fuzz build (scripts/fuzz.sh): clang, its libFuzzer and sanitizer runtimes (only a
  # recommended package of clang, so named here), the symbolizer for the reports
  clang-14 libclang-rt-14-dev llvm-14
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
