#!/usr/bin/env bash
# The demo's dialogs in real windows (sdl backend) under a virtual X server:
# Ctrl+F opens the find dialog in a window of its own and Esc closes it;
# the key tips Alt, H, F, N run the Font group's dialog launcher, and
# Cancel closes the font dialog leaving the form as it was.
# Exit 77 (skipped) when xvfb-run, xdotool or ImageMagick is missing.
set -u
if [ "${1:-}" != "--inner" ]; then
  demo=$1
  for tool in xvfb-run xdotool import compare; do
    command -v $tool >/dev/null 2>&1 || { echo "$tool is not installed: skipped"; exit 77; }
  done
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inner "$demo"
fi
demo=$2
work=$(mktemp -d)
KYT_BACKEND=sdl "$demo" >"$work/out.txt" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$work"' EXIT

main=$(timeout 20 xdotool search --sync --onlyvisible --name "Kyt Themes Ribbon Adapter Demo" | head -n 1)
[ -n "$main" ] || { echo "no window appeared"; cat "$work/out.txt"; exit 1; }
sleep 1
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
# The visible window of that exact name, empty when there is none.
window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
wait_window() {  # name -> the window id, once it is shown
  local w=""
  for _ in $(seq 50); do w=$(window "$1"); [ -n "$w" ] && break; sleep 0.2; done
  echo "$w"
}
wait_gone() {  # name -> true once no such window is shown
  for _ in $(seq 50); do [ -z "$(window "$1")" ] && return 0; sleep 0.2; done
  return 1
}

# Focuses the main form, runs the given keys, waits for the dialog titled
# $1 and closes it with Esc. $2 names the keys in messages, $3 the dialog,
# $4 how it closed.
open_and_escape() {
  title=$1 keys=$2 what=$3 closed=$4
  shift 4
  xdotool windowactivate --sync "$main" 2>/dev/null; xdotool windowfocus --sync "$main"
  "$@"
  dialog=$(wait_window "$title")
  if [ -z "$dialog" ]; then
    fail "$keys opened no $what"
    return
  fi
  echo "ok: $keys opened the $what"
  xdotool windowfocus --sync "$dialog" 2>/dev/null
  xdotool key Escape
  if wait_gone "$title"; then echo "ok: $closed closed the $what"; else fail "the $what stayed open"; fi
}
font_keys() {
  sleep 0.5
  xdotool key alt; sleep 0.3; xdotool key h; sleep 0.3; xdotool key f; sleep 0.3; xdotool key n
}

import -window "$main" "$work/before.png"
open_and_escape Find "Ctrl+F" "find dialog" "Esc" xdotool key ctrl+f
open_and_escape Font "Alt, H, F, N" "font dialog" "Cancel" font_keys
sleep 1
import -window "$main" "$work/after.png"
# The label below the ribbon is as it was: the font dialog changed nothing.
diff=$(compare -metric AE -crop 774x380+0+150 "$work/before.png" "$work/after.png" null: 2>&1 || true)
[ "$diff" = "0" ] && echo "ok: the form is as it was" || fail "the form changed under the cancelled dialog ($diff pixels)"
kill -0 $pid 2>/dev/null || fail "the demo ended"
[ "$fails" -eq 0 ] || { cat "$work/out.txt"; exit 1; }
echo "dialogs as expected"
