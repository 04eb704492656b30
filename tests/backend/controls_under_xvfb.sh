#!/usr/bin/env bash
# Starts the controls gallery with the sdl backend in a virtual X server and
# drives it with real key presses and clicks: Alt+letter reaches the control
# whose caption has that mnemonic, a right click opens the popup menu, a
# click outside closes it (and reaches nothing), a key chooses a menu item.
# Exit 77 (skipped) when xvfb-run is not installed.
set -u
if [ "${1:-}" != "--inner" ]; then
  gallery=$1
  command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed: skipped"; exit 77; }
  command -v xdotool >/dev/null 2>&1 || { echo "xdotool is not installed: skipped"; exit 77; }
  exec xvfb-run -a -s "-screen 0 800x600x24" bash "$0" --inner "$gallery"
fi
gallery=$2
work=$(mktemp -d)
KYT_BACKEND=sdl "$gallery" --interactive >"$work/out.txt" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$work"' EXIT

wid=$(timeout 20 xdotool search --sync --onlyvisible --name "Kyt controls gallery" | head -n 1)
if [ -z "$wid" ]; then
  echo "no window appeared"; cat "$work/out.txt"; exit 1
fi
xdotool windowfocus --sync "$wid" 2>/dev/null || true
sleep 1

fails=0
count() { grep -cxF "$1" "$work/out.txt"; }
# Waits up to 5 s for the n-th time a line appears in the program's output.
expect_line() {  # line what [n]
  local n=${3:-1}
  for _ in $(seq 50); do
    [ "$(count "$1")" -ge "$n" ] && { echo "ok: $2"; return; }
    sleep 0.1
  done
  echo "FAIL: $2: no line \"$1\" (time $n)"; fails=$((fails + 1))
}

xdotool key --window "$wid" --clearmodifiers alt+a
expect_line "click: Apply" "Alt+A clicks the button captioned &Apply"
xdotool key --window "$wid" --clearmodifiers alt+b
expect_line "click: Bold captions" "Alt+B toggles the check box captioned &Bold captions"
xdotool key --window "$wid" --clearmodifiers alt+n
expect_line "focus: edName" "Alt+N focuses the edit of the label &Name:"

xdotool mousemove --window "$wid" 260 300 click 3
expect_line "menu: opened" "a right click opens the popup menu"
xdotool mousemove --window "$wid" 20 385 click 1
expect_line "menu: closed" "a click outside closes the menu"
sleep 0.3
[ "$(count "click: OK")" = 0 ] || { echo "FAIL: the closing click reached a control"; fails=$((fails + 1)); }

xdotool mousemove --window "$wid" 260 300 click 3
sleep 0.5
xdotool key --window "$wid" Down Return
expect_line "menu: Cut" "Down and Enter choose the first item"
expect_line "menu: opened" "the menu opens again" 2
expect_line "menu: closed" "choosing closes the menu" 2

kill -0 $pid 2>/dev/null || { echo "FAIL: the program ended"; fails=$((fails + 1)); }
[ "$fails" -eq 0 ] || { cat "$work/out.txt"; exit 1; }
echo "all events as expected"
