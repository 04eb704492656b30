#!/usr/bin/env bash
# kyt_theme_test.sh KYT_THEME ROOT
# Runs the theme tool on files it writes itself and on broken ones, and
# checks exit codes, output and the committed sample theme files.
set -u
tool=$1 root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
expect() {  # expected-status description command...
  local want=$1 what=$2
  shift 2
  "$@" >"$work/out" 2>"$work/err"
  local got=$?
  if [ "$got" != "$want" ]; then
    echo "FAIL: $what: exit $got, expected $want"; cat "$work/out" "$work/err"; fails=$((fails + 1))
  fi
}
contains() {  # file text description
  if ! grep -qF -- "$2" "$1"; then
    echo "FAIL: $3: '$2' not in output:"; cat "$1"; fails=$((fails + 1))
  fi
}

# Usage errors: status 2 and a hint.
expect 2 "no command" "$tool"
contains "$work/err" "Try 'kyt-theme --help'" "usage hint"
expect 2 "unknown command" "$tool" frobnicate
expect 2 "wrong argument count" "$tool" export Blue
expect 2 "unknown option" "$tool" --frob
expect 2 "unknown scheme" "$tool" export Purple "$work/p.xml"
expect 0 "help" "$tool" --help
contains "$work/out" "export SCHEME FILE.xml" "help text"
expect 0 "version" "$tool" --version
contains "$work/out" "kyt-theme (Kyt Themes) " "version text"

# Every built-in scheme into one file, then list and check it.
for s in Blue Metallic homestead Black VistaBasic; do
  expect 0 "export $s" "$tool" export "$s" "$work/all.xml"
done
expect 0 "list" "$tool" list "$work/all.xml"
contains "$work/out" 'theme "Office2007"' "theme name"
for s in Blue Metallic Homestead Black VistaBasic; do contains "$work/out" "  $s" "listed $s"; done
expect 0 "check" "$tool" check "$work/all.xml"
contains "$work/out" "5 passed, 0 failed" "check summary"
# Exporting a scheme again replaces it in place.
expect 0 "export again" "$tool" export Blue "$work/all.xml"
expect 0 "list again" "$tool" list "$work/all.xml"
[ "$(grep -c '^  ' "$work/out")" = 5 ] || { echo "FAIL: schemes duplicated"; cat "$work/out"; fails=$((fails + 1)); }

# Rendering an exported scheme gives the pixels of the built-in gallery.
expect 0 "export Black" "$tool" export Black "$work/t.xml"
expect 0 "render" "$tool" render "$work/t.xml" Black "$work/t.png"
expect 1 "render a missing scheme" "$tool" render "$work/t.xml" Blue "$work/no.png"
if [ -n "${KYT_GALLERY:-}" ] && [ -x "$KYT_GALLERY" ]; then
  "$KYT_GALLERY" "$work/gallery" >/dev/null
  if command -v compare >/dev/null 2>&1; then
    diff=$(compare -metric AE "$work/t.png" "$work/gallery/theme_gallery_Black.png" null: 2>&1)
    [ "$diff" = 0 ] || { echo "FAIL: rendered Black differs from the built-in gallery in $diff pixels"; fails=$((fails + 1)); }
  fi
fi

# A scheme with a bad color fails its check with the loader's reason.
sed 's/Value="clWhite"/Value="clNoSuchColor"/' "$work/all.xml" >"$work/bad.xml"
if cmp -s "$work/all.xml" "$work/bad.xml"; then echo "FAIL: no clWhite to break"; fails=$((fails + 1)); fi
expect 1 "check broken" "$tool" check "$work/bad.xml"
contains "$work/out" "FAIL " "failed scheme"
contains "$work/out" "clNoSuchColor" "reason from the loader"

# One bad value: the scheme's check names the element that holds it.
sed '0,/Value="clWhite"/s//Value="clNoSuchColor"/' "$work/all.xml" >"$work/bad1.xml"
expect 1 "check one bad value" "$tool" check "$work/bad1.xml"
contains "$work/out" "4 passed, 1 failed" "one scheme fails"
grep -q '^FAIL .*clNoSuchColor.* (at ColorScheme\[[A-Za-z]*\]/.*)$' "$work/out" ||
  { echo "FAIL: no element path for the bad value:"; cat "$work/out"; fails=$((fails + 1)); }

# Files that are no theme files, each with its own reason:
# file contents | command | status | text in the message.
printf '<Theme><ColorScheme' >"$work/cut.xml"
printf '<Theme>\n  <ColorScheme Name="A">\n    <Globals x="1">\n  </ColorScheme>\n</Theme>\n' >"$work/unclosed.xml"
mkdir -p "$work/folder.xml"
: >"$work/empty.xml"
echo "not a cabinet" >"$work/text.cab"
while IFS='|' read -r file want text; do
  expect "$want" "list $file" "$tool" list "$work/$file"
  contains "$work/err" "$text" "message for $file"
done <<'EOF_CASES'
cut.xml|1|cut.xml:1:20: Theme file
unclosed.xml|1|unclosed.xml:4:5: Theme file
unclosed.xml|1|(in Theme/ColorScheme/Globals)
missing.xml|1|cannot open
missing.xml|1|No such file or directory
folder.xml|1|folder.xml is a directory
empty.xml|1|empty.xml is empty
text.cab|1|text.cab is not a cabinet
theme.txt|1|neither an XML file nor a cabinet
EOF_CASES
expect 1 "missing" "$tool" check "$work/missing.xml"

# Export writes only what the loader reads back; render writes only PNG.
expect 2 "export without .xml" "$tool" export Black "$work/mine.txt"
contains "$work/err" '".xml" (in lower case)' "export names the rule"
expect 2 "export with .XML" "$tool" export Black "$work/MINE.XML"
[ ! -e "$work/mine.txt" ] && [ ! -e "$work/MINE.XML" ] || { echo "FAIL: export wrote a file it refused"; fails=$((fails + 1)); }
expect 2 "render to JPEG" "$tool" render "$work/t.xml" Black "$work/t.jpg"
[ ! -e "$work/t.jpg" ] || { echo "FAIL: render wrote t.jpg"; fails=$((fails + 1)); }

# Scheme names match without case everywhere; an unknown one lists the file's.
expect 0 "render in lower case" "$tool" render "$work/t.xml" black "$work/lower.png"
expect 1 "render an unknown scheme" "$tool" render "$work/t.xml" Purple "$work/no.png"
contains "$work/err" "has no color scheme Purple; its schemes: Black" "names the schemes"

# check reads the file once, whatever the number of schemes.
if command -v strace >/dev/null 2>&1; then
  # (LeakSanitizer cannot run under ptrace: no leak check for this run.)
  ASAN_OPTIONS=detect_leaks=0 strace -f -qq -e trace=open,openat -e status=successful -o "$work/trace" "$tool" check "$work/all.xml" >/dev/null
  opens=$(grep -c 'all\.xml' "$work/trace")
  [ "$opens" = 1 ] || { echo "FAIL: check opened all.xml $opens times"; fails=$((fails + 1)); }
fi

# A cabinet holding the file, in a subfolder behind a text file.
if command -v gcab >/dev/null 2>&1; then
  mkdir -p "$work/src/sub"
  cp "$work/all.xml" "$work/src/sub/all.xml"
  echo "read me" >"$work/src/readme.txt"
  (cd "$work/src" && gcab -c -z "$work/all.cab" readme.txt sub/all.xml) >/dev/null
  expect 0 "check cabinet" "$tool" check "$work/all.cab"
  contains "$work/out" "5 passed, 0 failed" "cabinet check summary"
  (cd "$work/src" && gcab -c "$work/noxml.cab" readme.txt) >/dev/null
  expect 1 "cabinet without XML" "$tool" list "$work/noxml.cab"
  contains "$work/err" "noxml.cab holds no XML file" "cabinet without XML"
fi

# The committed samples load, and the exported ones are what the tool writes now.
for f in "$root"/examples/themes/*.xml; do
  [ -e "$f" ] || continue
  expect 0 "sample $(basename "$f")" "$tool" check "$f"
done
sample=$root/examples/themes/office2007.xml
if [ -e "$sample" ]; then
  rm -f "$work/fresh.xml"
  for s in Blue Metallic Homestead Black VistaBasic; do "$tool" export "$s" "$work/fresh.xml" >/dev/null; done
  cmp -s "$work/fresh.xml" "$sample" ||
    { echo "FAIL: $sample is stale: export the five schemes again"; fails=$((fails + 1)); }
fi

echo "cli_kyt_theme: $fails failure(s)"
[ "$fails" = 0 ]
