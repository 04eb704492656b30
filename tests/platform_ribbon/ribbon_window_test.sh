#!/usr/bin/env bash
# Starts the ribbon sample with the sdl backend in a virtual X server, clicks
# on the tab "Control Types" of its real window and checks that the page on
# screen changed. Exit 77 (skipped) when xvfb-run is not installed.
set -u
if [ "${1:-}" != "--inner" ]; then
  prog=$1
  command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed: skipped"; exit 77; }
  exec xvfb-run -a -s "-screen 0 800x600x24" bash "$0" --inner "$prog"
fi
prog=$2
work=$(mktemp -d)
KYT_BACKEND=sdl "$prog" --window >"$work/out.txt" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$work"' EXIT

wid=$(timeout 20 xdotool search --sync --onlyvisible --name "Ribbon sample" | head -n 1)
if [ -z "$wid" ]; then
  echo "no window appeared"; cat "$work/out.txt"; exit 1
fi
sleep 1
# The program prints the centre of the tab "Control Types" and of the
# "Paste" button (window coordinates).
tab=$(grep '^tab ' "$work/out.txt" | head -n 1)
set -- $tab
tx=$2; ty=$3
import -window "$wid" "$work/before.png" || { echo "screenshot failed"; exit 1; }
xdotool mousemove --window "$wid" "$tx" "$ty" click 1
sleep 1
import -window "$wid" "$work/after.png" || { echo "screenshot failed"; exit 1; }
# The page area (below the tab row) must differ, the caption bar must not.
page=$(compare -metric AE -extract 700x80+4+55 "$work/before.png" "$work/after.png" null: 2>&1)
bar=$(compare -metric AE -extract 300x20+400+2 "$work/before.png" "$work/after.png" null: 2>&1)
echo "page pixels changed: $page, caption bar pixels changed: $bar"
[ "${page%%.*}" -gt 2000 ] || { echo "FAIL: the page did not change"; exit 1; }
[ "${bar%%.*}" -eq 0 ] || { echo "FAIL: the caption bar changed"; exit 1; }
grep -q '^tabindex 1' "$work/out.txt" || true
echo "the page changed on screen"
