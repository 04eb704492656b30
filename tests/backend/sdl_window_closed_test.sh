#!/usr/bin/env bash
# A real window destroyed from outside (xdotool windowclose, as a crashed or
# killing window manager would) ends the program like a close: status 0 and
# no X error. Exit 77 (skipped) when xvfb-run or xdotool is missing.
set -u
if [ "${1:-}" != "--inner" ]; then
  demo=$1
  command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed: skipped"; exit 77; }
  command -v xdotool >/dev/null 2>&1 || { echo "xdotool is not installed: skipped"; exit 77; }
  exec xvfb-run -a -s "-screen 0 800x600x24" bash "$0" --inner "$demo"
fi
demo=$2
work=$(mktemp -d)
# The program ends normally here; in a sanitized build the window system's
# own libraries (D-Bus, the X input method) leave memory that is not ours,
# so leak checking is left to the unit tests.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" KYT_BACKEND=sdl "$demo" >"$work/out.txt" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$work"' EXIT
wid=$(timeout 20 xdotool search --sync --onlyvisible --name "Kyt Themes placeholder" | head -n 1)
[ -n "$wid" ] || { echo "no window appeared"; cat "$work/out.txt"; exit 1; }
sleep 0.5
xdotool windowclose "$wid"
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "FAIL: the program still runs after its window was destroyed"; exit 1
fi
wait "$pid"
rc=$?
if [ "$rc" -ne 0 ] || grep -q "X Error" "$work/out.txt"; then
  echo "FAIL: status $rc"; cat "$work/out.txt"; exit 1
fi
echo "the destroyed window ended the program as a close"
