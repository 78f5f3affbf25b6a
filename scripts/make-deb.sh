#!/usr/bin/env bash
# Builds the Debian package from a build folder: exactly what `cmake --install` puts under /usr,
# with the dependencies worked out from the binaries.
# Usage: scripts/make-deb.sh [BUILD_DIR] [OUT_DIR]    (defaults: build/ and the build folder)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
out="${2:-$build}"
mkdir -p "$out"

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
pkgroot="$stage/root"
DESTDIR="$pkgroot" cmake --install "$build" --prefix /usr --strip >/dev/null

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
arch="$(dpkg --print-architecture)"

# Libraries the binaries link: dpkg-shlibdeps reads them from the ELF files. It wants a
# debian/control beside it.
mkdir -p "$stage/debian"
printf 'Source: tarvo\n\nPackage: tarvo\nArchitecture: any\n' >"$stage/debian/control"
linked="$(cd "$stage" && dpkg-shlibdeps -O -e"$pkgroot/usr/bin/tarvo" -e"$pkgroot/usr/bin/tarvo-convert" 2>/dev/null |
  sed -n 's/^shlibs:Depends=//p')"

# The FFmpeg libraries are opened at run time by the soname of the headers built against, so no
# ELF file names them: find the package that holds each of those sonames.
loaded=()
for lib in avcodec avformat avfilter avdevice avutil swscale swresample; do
  major="$(pkg-config --modversion "lib$lib" | cut -d. -f1)"
  # (awk reads to the end: an early exit would break the pipe under pipefail)
  file="$(ldconfig -p | awk -v so="lib$lib.so.$major" '$1 == so && !found { found = $NF } END { print found }')"
  [ -n "$file" ] || { echo "make-deb: lib$lib.so.$major not found" >&2; exit 1; }
  package="$(dpkg -S "$(readlink -f "$file")" | sed -n '1s/:.*//p')"
  loaded+=("$package")
done
depends="$linked, $(IFS=,; echo "${loaded[*]}" | sed 's/,/, /g')"

mkdir -p "$pkgroot/DEBIAN"
cat >"$pkgroot/DEBIAN/control" <<CONTROL
Package: tarvo
Version: $version
Architecture: $arch
Maintainer: Brennix <tarvo@brennix.example>
Installed-Size: $(du -sk --exclude=DEBIAN "$pkgroot" | cut -f1)
Depends: $depends
Section: video
Priority: optional
Homepage: https://www.brennix.example/tarvo/
Description: video converter for phones, tablets and computers
 Tarvo Video Converter converts video files for a device class (Mobile, Pad
 or PC) into MP4, AVI, FLV, WMV, RMVB, MKV, WebM, MPG for DVD or MP3, with
 progress, pause, resume and stop, and an optional picture watermark.
 .
 The package holds the desktop application (tarvo) and the command-line
 converter (tarvo-convert).
CONTROL

deb="$out/tarvo_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$pkgroot" "$deb" >/dev/null
echo "$deb"
