#!/bin/sh
# Renders every gallery and demo screenshot of a build into one folder, so
# that two builds can be compared byte for byte:
#
#   tools/render_all.sh OUTDIR [BUILD [REFERENCE]]   (BUILD defaults to build)
#
#   tools/render_all.sh /tmp/before build
#   ...change, rebuild...
#   tools/render_all.sh /tmp/after build /tmp/before
#
# With a REFERENCE folder every file is compared byte for byte (cmp) with
# the file of the same name there, and the script fails when one differs or
# is missing on either side. Everything runs on the headless backend, so the
# output does not depend on the display.
set -eu
if [ $# -lt 1 ]; then
  echo "usage: $0 OUTDIR [BUILD [REFERENCE]]" >&2
  exit 2
fi
out=$1
build=${2:-build}
reference=${3:-}
export KYT_BACKEND=headless
mkdir -p "$out"
ex="$build/examples"
"$ex/gdi_gallery" "$out/gdi_gallery.png" >/dev/null
"$ex/fill_gallery" "$out/fill_gallery.png" >/dev/null
"$ex/controls_gallery" "$out/controls_gallery.png" >/dev/null
mkdir -p "$out/html_label" "$out/ribbon_skins" "$out/ribbon_kyt_skins" "$out/theme_gallery"
"$ex/html_label" --png "$out/html_label" >/dev/null
"$ex/ribbon_skins" "$out/ribbon_skins" >/dev/null
"$ex/ribbon_kyt_skins" "$out/ribbon_kyt_skins" >/dev/null
"$ex/theme_gallery" "$out/theme_gallery" >/dev/null
demo="$build/app/kyt_demo"
"$demo" --screenshot "$out/demo.png" >/dev/null
"$demo" --click Obsidian --screenshot "$out/demo_obsidian.png" >/dev/null
"$demo" --click Silver --screenshot "$out/demo_silver.png" >/dev/null
"$demo" --click Styles --click Obsidian --screenshot "$out/demo_styles_obsidian.png" \
  --click Silver --screenshot "$out/demo_styles_silver.png" \
  --click-link 1 --click-link 2 --click-link 3 --screenshot "$out/demo_links.png" \
  --click-link 4 --screenshot "$out/demo_reset.png" >/dev/null
files=$(cd "$out" && find . -type f | sed 's|^\./||' | sort)
if [ -z "$reference" ]; then
  echo "$files"
  exit 0
fi
status=0
for f in $files; do
  if cmp -s "$out/$f" "$reference/$f"; then
    echo "same     $f"
  else
    echo "DIFFERS  $f"
    status=1
  fi
done
for f in $(cd "$reference" && find . -type f | sed 's|^\./||' | sort); do
  [ -e "$out/$f" ] || { echo "MISSING  $f"; status=1; }
done
[ $status -eq 0 ] && echo "all $(echo "$files" | wc -l) files byte-identical"
exit $status
