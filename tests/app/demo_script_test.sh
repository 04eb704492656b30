#!/usr/bin/env bash
# The demo's scripted mode on the headless backend: each step's screenshot is
# written and reported, an unknown caption fails clearly, and without a
# script the default screenshot lands beside the program.
set -u
demo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

out=$(KYT_BACKEND=headless "$demo" --click Obsidian --screenshot "$work/a.png" --click-link 3 \
  --screenshot "$work/b.png" 2>&1) || fail "script failed: $out"
for f in a b; do
  [ -s "$work/$f.png" ] || fail "no $f.png"
  grep -q "screenshot of the main form to $work/$f.png" <<<"$out" || fail "$f.png not reported: $out"
done
cmp -s "$work/a.png" "$work/b.png" && fail "the page modifier changed nothing"

if out=$(KYT_BACKEND=headless "$demo" --click Nowhere --screenshot "$work/c.png" 2>&1); then
  fail "an unknown caption succeeded"
fi
grep -q 'no item or tab "Nowhere"' <<<"$out" || fail "unclear message: $out"
[ -e "$work/c.png" ] && fail "wrote a screenshot after a failed step"

# --size resizes the form: the screenshot has that size; key and pointer
# steps run in order.
out=$(KYT_BACKEND=headless "$demo" --size 300x200 --keys Alt,H --hover Home --rclick Home --wheel -1 \
  --screenshot "$work/d.png" 2>&1) || fail "input steps failed: $out"
size=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$work/d.png")
[ "$size" = 300x200 ] || fail "--size 300x200 gave a $size screenshot"
KYT_BACKEND=headless "$demo" --keys Alt,Hyper >/dev/null 2>&1 && fail "an unknown key succeeded"

"$demo" --bogus >/dev/null 2>&1 && fail "an unknown option succeeded"
"$demo" --version | grep -q "^kyt_demo (Kyt Themes) " || fail "--version"

# Without a script: one screenshot beside the program (here a copy of it).
cp "$demo" "$work/kyt_demo"
out=$(KYT_BACKEND=headless "$work/kyt_demo" 2>&1) || fail "plain run failed: $out"
[ -s "$work/kyt_demo.png" ] || fail "no default screenshot beside the program: $out"
grep -q "$work/kyt_demo.png" <<<"$out" || fail "default path not printed: $out"

[ "$fails" -eq 0 ] || exit 1
echo "scripted mode as expected"
