#!/bin/sh
# Renders every gallery and demo screenshot of a build into one folder, so
# that two builds can be compared byte for byte:
#
#   tools/render_all.sh OUTDIR [BUILD]        (BUILD defaults to build)
#   tools/render_all.sh /tmp/before build && ...change, rebuild... &&
#   tools/render_all.sh /tmp/after build && diff -r /tmp/before /tmp/after
#
# Everything runs on the headless backend, so the output does not depend on
# the display.
set -eu
if [ $# -lt 1 ]; then
  echo "usage: $0 OUTDIR [BUILD]" >&2
  exit 2
fi
out=$1
build=${2:-build}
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
find "$out" -type f | sort | sed "s|^$out/||"
