#!/usr/bin/env bash
# The backend choice of the demo program: a backend forced with KYT_BACKEND
# that cannot start, or an unknown name, ends the program with a clear error
# and status 1 (only the automatic choice falls back to headless); the
# headless run writes its screenshot into the folder of the program and says
# where.
set -u
demo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
check() {  # what expected-status expected-output-part command...
  local what=$1 status=$2 part=$3
  shift 3
  local out rc
  out=$(cd "$work" && "$@" 2>&1)
  rc=$?
  if [ "$rc" -ne "$status" ] || [[ "$out" != *"$part"* ]]; then
    echo "FAIL: $what: status $rc (expected $status), output: $out"
    fails=$((fails + 1))
  else
    echo "ok: $what"
  fi
}
check "sdl forced without a display" 1 'KYT_BACKEND=sdl: the sdl backend cannot start' \
  env -u DISPLAY -u WAYLAND_DISPLAY KYT_BACKEND=sdl "$demo"
check "unknown backend name" 1 'KYT_BACKEND=nonsense names no backend (use "sdl" or "headless")' \
  env KYT_BACKEND=nonsense "$demo"
# A copy of the program in a folder of its own, so that its screenshot
# leaves the one of the build folder alone.
bin=$(mktemp -d)
trap 'rm -rf "$work" "$bin"' EXIT
cp "$demo" "$bin/kyt_demo"
shot="$bin/kyt_demo.png"
check "automatic choice without a display" 0 "screenshot of the main form to $shot" \
  env -u DISPLAY -u WAYLAND_DISPLAY -u KYT_BACKEND "$bin/kyt_demo"
[ -s "$shot" ] || { echo "FAIL: no screenshot at $shot"; fails=$((fails + 1)); }
check "headless forced, screenshot path given" 0 "to $work/given.png" \
  env KYT_BACKEND=headless "$demo" --screenshot "$work/given.png"
[ -s "$work/given.png" ] || { echo "FAIL: no screenshot at the given path"; fails=$((fails + 1)); }
[ -z "$(ls "$work" | grep -v given.png)" ] || { echo "FAIL: files left in the current folder"; fails=$((fails + 1)); }
[ "$fails" -eq 0 ]
