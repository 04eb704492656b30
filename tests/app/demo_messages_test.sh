#!/usr/bin/env bash
# demo_messages_test.sh KYT_DEMO KYT_THEME
# The demo's messages on the command line, and starting it with a theme
# file: each case is arguments | expected status | text in the output.
set -u
demo=$1 tool=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

"$tool" export Black "$work/theme.xml" >/dev/null && "$tool" export Blue "$work/theme.xml" >/dev/null ||
  fail "cannot write the theme file"
printf '<Theme><ColorScheme' >"$work/broken.xml"
mkdir -p "$work/folder.png"

while IFS='|' read -r args want text; do
  # shellcheck disable=SC2086 # the arguments are split on purpose
  out=$(cd "$work" && KYT_BACKEND=headless "$demo" $args 2>&1)
  got=$?
  [ "$got" = "$want" ] || fail "kyt_demo $args: exit $got, expected $want: $out"
  grep -qF -- "$text" <<<"$out" || fail "kyt_demo $args: '$text' not in: $out"
done <<'CASES'
-h|0|Usage: kyt_demo
word|2|unexpected argument word
--screenshot /nonexistent-folder/a.png|1|cannot write /nonexistent-folder/a.png: No such file or directory
--screenshot folder.png|1|cannot write folder.png: Is a directory
--click Paste|1|it is on the tab "Home"
--click Nowhere|1|no item or tab "Nowhere"
--watch|2|--watch needs --theme FILE
--theme theme.xml --scheme purple|1|has no color scheme purple; its schemes: Black, Blue
--theme broken.xml|1|broken.xml: Theme file
--theme theme.xml --scheme blue --screenshot blue.png|0|Wrote a screenshot
CASES

# A forced headless backend is no missing display.
out=$(cd "$work" && KYT_BACKEND=headless "$demo" --screenshot plain.png 2>&1)
grep -q "No display" <<<"$out" && fail "KYT_BACKEND=headless printed: $out"

# The scheme asked for is the one shown.
(cd "$work" && KYT_BACKEND=headless "$demo" --theme theme.xml --scheme Black --screenshot black.png >/dev/null)
cmp -s "$work/blue.png" "$work/black.png" && fail "the file's Black looks like its Blue"

[ "$fails" -eq 0 ] || exit 1
echo "demo messages as expected"
