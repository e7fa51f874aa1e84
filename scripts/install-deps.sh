#!/usr/bin/env bash
# Installs every Debian package the engine, its tests and its fixture tools need.
# Safe to run again: packages already present are skipped, and nothing is done when all are.
set -euo pipefail
# As the run command does: outputs it was started without are opened onto /dev/null, and a line
# no reader takes is lost and ends nothing, nor apt-get.
[ -e /proc/self/fd/0 ] || exec </dev/null
[ -e /proc/self/fd/1 ] || exec >/dev/null
[ -e /proc/self/fd/2 ] || exec 2>/dev/null
trap '' PIPE

packages=(
  build-essential cmake pkg-config python3 lld
  libsdl2-dev libx11-dev libxfixes-dev libwayland-dev libegl-dev libgl-dev libgl1-mesa-dri libegl-mesa0
  # The window's title bar and close button where a Wayland compositor leaves them to the program.
  libdecor-0-plugin-1-cairo
  libboost-regex-dev libboost-serialization-dev
  libsqlite3-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
  libfreetype-dev libfontconfig-dev fonts-ipafont-gothic fonts-ipafont-mincho
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  libimgui-dev libgtest-dev libgmock-dev libbenchmark-dev
  ffmpeg vorbis-tools xvfb openbox weston
  # The tests build their GL driver's library for each architecture it is written for.
  clang
)

# One query for all of them: a start with everything installed stays quick.
declare -A installed=()
while read -r status name; do
  if [ "$status" = ii ]; then installed[$name]=1; fi
done < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}" 2>/dev/null || :
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
