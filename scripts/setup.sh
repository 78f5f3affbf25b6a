#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Idempotent: packages already present are left alone. Never asks a question.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libavcodec-dev libavformat-dev libavfilter-dev libavdevice-dev
  libavutil-dev libswscale-dev libswresample-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  libpng-dev zlib1g-dev libjpeg62-turbo-dev libzip-dev
  libgtest-dev libgmock-dev
  ffmpeg xvfb xauth x11-apps imagemagick unzip
  clang libclang-rt-14-dev
  fonts-dejavu-core
  # Chinese and Japanese language files and samples draw boxes without a CJK font.
  fonts-wqy-microhei
  python3
  desktop-file-utils appstream dpkg-dev bash-completion man-db
  dbus-daemon
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
echo "setup: installing ${missing[*]}"
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
