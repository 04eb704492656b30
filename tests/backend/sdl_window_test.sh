#!/usr/bin/env bash
# Starts the placeholder program with the sdl backend in a virtual X server,
# takes screenshots of its real window and checks their pixels: the form's
# background, the focused button's edges, and the check box before and after
# a real mouse click. Exit 77 (skipped) when xvfb-run is not installed.
set -u
if [ "${1:-}" != "--inner" ]; then
  demo=$1
  command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed: skipped"; exit 77; }
  exec xvfb-run -a -s "-screen 0 800x600x24" bash "$0" --inner "$demo"
fi
demo=$2
work=$(mktemp -d)
KYT_BACKEND=sdl "$demo" >"$work/out.txt" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$work"' EXIT

wid=$(timeout 20 xdotool search --sync --onlyvisible --name "Kyt Themes placeholder" | head -n 1)
if [ -z "$wid" ]; then
  echo "no window appeared"; cat "$work/out.txt"; exit 1
fi
sleep 1

# "r,g,b" of pixel (x, y) of a picture.
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info:
}
fails=0
expect() {  # picture x y "r,g,b" what
  local got
  got=$(pixel "$1" "$2" "$3")
  if [ "$got" != "$4" ]; then
    echo "FAIL: $5 at ($2,$3): $got, expected $4"; fails=$((fails + 1))
  else
    echo "ok: $5"
  fi
}

import -window "$wid" "$work/before.png" || { echo "screenshot failed"; exit 1; }
size=$(identify -format "%wx%h" "$work/before.png")
[ "$size" = "320x160" ] || { echo "FAIL: window is $size, expected 320x160"; fails=$((fails + 1)); }
expect "$work/before.png" 300 150 "212,208,200" "form background (button face)"
expect "$work/before.png" 60 48 "0,0,0" "frame of the focused button"
expect "$work/before.png" 60 49 "255,255,255" "raised edge of the button"
expect "$work/before.png" 21 98 "255,255,255" "empty check box"

xdotool mousemove --window "$wid" 40 96 click 1
sleep 1
import -window "$wid" "$work/after.png" || { echo "screenshot failed"; exit 1; }
expect "$work/after.png" 21 98 "0,0,0" "check mark after the click"
expect "$work/after.png" 300 150 "212,208,200" "form background after the click"

[ "$fails" -eq 0 ] || exit 1
echo "all pixels as expected"
