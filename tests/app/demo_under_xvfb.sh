#!/usr/bin/env bash
# The demo in a real window (sdl backend) under a virtual X server: xdotool
# clicks "Obsidian" and the link "Modify ribbon page colors"; screenshots of
# the window show the ribbon page and the form background in the colors of
# the active scheme, pixel for pixel as the headless backend paints them.
# Narrowed, the ribbon collapses groups that open on a click; a double
# click on a tab minimizes it.
# Exit 77 (skipped) when xvfb-run, xdotool or ImageMagick is missing.
set -u
if [ "${1:-}" != "--inner" ]; then
  demo=$1
  for tool in xvfb-run xdotool import convert; do
    command -v $tool >/dev/null 2>&1 || { echo "$tool is not installed: skipped"; exit 77; }
  done
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inner "$demo"
fi
demo=$2
work=$(mktemp -d)
KYT_BACKEND=headless "$demo" --screenshot "$work/luna_ref.png" --click Obsidian --screenshot "$work/obsidian_ref.png" \
  --click-link 3 --screenshot "$work/page_ref.png" >/dev/null || { echo "headless reference failed"; exit 1; }
KYT_BACKEND=sdl "$demo" >"$work/out.txt" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$work"' EXIT

wid=$(timeout 20 xdotool search --sync --onlyvisible --name "Kyt Themes Ribbon Adapter Demo" | head -n 1)
if [ -z "$wid" ]; then
  echo "no window appeared"; cat "$work/out.txt"; exit 1
fi
sleep 1

pixel() {  # picture x y -> "r,g,b"
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info:
}
fails=0
expect() {  # picture x y "r,g,b" what
  local got
  got=$(pixel "$1" "$2" "$3")
  if [ "$got" != "$4" ]; then
    echo "FAIL: $5 at ($2,$3): $got, expected $4"; fails=$((fails + 1))
  else
    echo "ok: $5 ($got)"
  fi
}
same() {  # picture reference x y what
  expect "$1" "$3" "$4" "$(pixel "$2" "$3" "$4")" "$5"
}
shot() {
  sleep 1
  import -window "$wid" "$work/$1.png" || { echo "screenshot failed"; exit 1; }
}

# Points of the form: the background below the label's text, the ribbon
# page (middle and near its bottom, right of the groups).
bg="700 500"; page="500 110"; pagelow="500 140"

shot luna
size=$(identify -format "%wx%h" "$work/luna.png")
[ "$size" = "774x531" ] || { echo "FAIL: window is $size, expected 774x531"; fails=$((fails + 1)); }
expect "$work/luna.png" $bg "201,217,237" "form background of Luna (the page color of Blue)"
same "$work/luna.png" "$work/luna_ref.png" $page "ribbon page of Luna"

# The "Styles" tab is selected at start; "Obsidian" is its second large button.
xdotool mousemove --window "$wid" 76 80 click 1
shot obsidian
expect "$work/obsidian.png" $bg "180,187,197" "form background of Obsidian (the page color of Black)"
same "$work/obsidian.png" "$work/obsidian_ref.png" $page "ribbon page of Obsidian"
same "$work/obsidian.png" "$work/obsidian_ref.png" $pagelow "ribbon page of Obsidian, low"

# "Modify ribbon page colors": the third link of the label's last list.
xdotool mousemove --window "$wid" 100 463 click 1
shot page
expect "$work/page.png" $bg "180,187,197" "form background unchanged by the page modifier"
same "$work/page.png" "$work/page_ref.png" $pagelow "ribbon page turned pale green at the bottom"
IFS=, read -r r g b <<<"$(pixel "$work/page.png" $pagelow)"
if [ $((g - r)) -lt 15 ] || [ $((g - b)) -lt 15 ]; then
  echo "FAIL: the page bottom is not green: $r,$g,$b"; fails=$((fails + 1))
fi

# Narrowed to 400 pixels, the "Control Types" page collapses its two right
# groups; a click on "Other Controls" opens it in a popup below, painted as
# the headless backend paints the same steps. Then a double click on a tab
# minimizes the ribbon: the label takes the page's place.
xdotool mousemove --window "$wid" 148 37 click 1
xdotool windowsize "$wid" 400 531
sleep 1
xdotool mousemove --window "$wid" 312 100 click 1
shot collapsed
KYT_BACKEND=headless "$demo" --click Obsidian --click-link 3 --click "Control Types" --size 400x531 --click "Other Controls" \
  --screenshot "$work/collapsed_ref.png" --keys Escape --dblclick Home --screenshot "$work/minimized_ref.png" \
  >/dev/null || { echo "headless reference of the narrow form failed"; exit 1; }
size=$(identify -format "%wx%h" "$work/collapsed.png")
[ "$size" = "400x531" ] || { echo "FAIL: window is $size after resizing, expected 400x531"; fails=$((fails + 1)); }
same "$work/collapsed.png" "$work/collapsed_ref.png" 300 100 "collapsed group's button, open"
same "$work/collapsed.png" "$work/collapsed_ref.png" 250 200 "the group in its popup"
same "$work/collapsed.png" "$work/collapsed_ref.png" 20 200 "the label left of the popup"
xdotool key --window "$wid" Escape
xdotool mousemove --window "$wid" 76 37 click --repeat 2 --delay 80 1
shot minimized
same "$work/minimized.png" "$work/minimized_ref.png" 380 100 "the label where the page was"
same "$work/minimized.png" "$work/minimized_ref.png" 380 50 "the minimized ribbon's edge"

kill $pid 2>/dev/null
[ "$fails" -eq 0 ] || { cp "$work"/*.png /tmp/ 2>/dev/null; exit 1; }
echo "all pixels as expected"
