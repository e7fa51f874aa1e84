#!/usr/bin/env bash
# Installs every Debian package the engine, its tests and its fixture tools need.
# Safe to run again: packages already present are skipped, and nothing is done when all are.
set -euo pipefail

packages=(
  build-essential cmake pkg-config python3
  libsdl2-dev libegl-dev libgl-dev libgl1-mesa-dri libegl-mesa0
  libboost-regex-dev libboost-serialization-dev
  libsqlite3-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
  libfreetype-dev libfontconfig-dev fonts-ipafont-gothic fonts-ipafont-mincho
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  libimgui-dev libgtest-dev libgmock-dev libbenchmark-dev
  ffmpeg vorbis-tools xvfb
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
