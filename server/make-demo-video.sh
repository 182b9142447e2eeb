#!/bin/sh
# Writes the demo clip (20 s, 640x360 at 25 frames a second, H.264 with an AAC sine tone,
# the index up front for playing while it downloads) to $1. Made by ffmpeg from its own test
# sources: nothing is downloaded.
set -eu
if [ $# -ne 1 ]; then
    echo "usage: $0 OUT.mp4" >&2
    exit 2
fi
out="$1"
tmp="$out.part.mp4"
ffmpeg -hide_banner -loglevel error -nostdin -y \
    -f lavfi -i "testsrc=size=640x360:rate=25:duration=20" \
    -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=20" \
    -c:v libx264 -preset veryfast -pix_fmt yuv420p -profile:v baseline \
    -c:a aac -b:a 64k -shortest -movflags +faststart \
    "$tmp"
mv "$tmp" "$out"
