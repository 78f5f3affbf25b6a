#!/bin/sh
# Seeds for fuzz_decode: tiny files of the containers and codecs the converter meets.
set -e
out=${1:-fuzz/corpus/decode}
mkdir -p "$out"
gen() { ffmpeg -hide_banner -nostdin -loglevel error -y "$@"; }
v="-f lavfi -i testsrc2=s=32x24:r=5:d=0.4"
a="-f lavfi -i sine=d=0.4:r=8000"
gen $v $a -c:v mpeg4 -c:a aac "$out/clip.mp4"
gen $v $a -c:v mpeg4 -c:a mp3 "$out/clip.avi"
gen $v $a -c:v libvpx -c:a libvorbis "$out/clip.webm"
gen $v $a -c:v mpeg2video -c:a mp2 -f mpegts "$out/clip.ts"
gen $v -c:v flv1 "$out/clip.flv"
gen $v -c:v libx264 -f matroska "$out/clip.mkv"
gen $a -c:a pcm_s16le "$out/tone.wav"
gen -f lavfi -i testsrc2=s=32x24 -frames:v 1 "$out/still.jpg"
gen -f lavfi -i testsrc2=s=32x24 -frames:v 1 "$out/still.png"
