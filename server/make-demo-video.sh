#!/bin/sh
# Writes a short demo clip (about 5 s, 320x180, H.264 video with an AAC sine tone) to $1.
set -eu
if [ $# -ne 1 ]; then
    echo "usage: $0 OUT.mp4" >&2
    exit 2
fi
out="$1"
tmp="$out.part.mp4"
ffmpeg -hide_banner -loglevel error -nostdin -y \
    -f lavfi -i "testsrc=size=320x180:rate=25:duration=5" \
    -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=5" \
    -c:v libx264 -preset veryfast -pix_fmt yuv420p -profile:v baseline \
    -c:a aac -b:a 64k -shortest -movflags +faststart \
    "$tmp"
mv "$tmp" "$out"
