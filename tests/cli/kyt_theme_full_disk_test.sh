#!/usr/bin/env bash
# kyt_theme_full_disk_test.sh KYT_THEME
# Exporting a scheme into a theme file on a disk that fills up on the way
# fails and leaves the file, with its other schemes, as it was. The disk is a
# small tmpfs mounted in a mount namespace of this test; without the right
# to mount the test is skipped (status 77).
set -u
tool=$1
if [ "${KYT_IN_NAMESPACE:-}" != 1 ]; then
  if ! command -v unshare >/dev/null 2>&1; then echo "SKIP: unshare is missing"; exit 77; fi
  KYT_IN_NAMESPACE=1 unshare --mount --propagation private bash "$0" "$@"
  status=$?
  # unshare itself fails with 1 when it may not make a namespace.
  if [ "$status" = 1 ] && ! unshare --mount --propagation private true 2>/dev/null; then
    echo "SKIP: making a mount namespace needs the right to mount (CAP_SYS_ADMIN)"; exit 77
  fi
  exit "$status"
fi

work=$(mktemp -d)
disk="$work/disk"
mkdir "$disk"
trap 'umount "$disk" 2>/dev/null; rm -rf "$work"' EXIT
if ! mount -t tmpfs -o size=2m tmpfs "$disk" 2>"$work/err"; then
  echo "SKIP: mounting a tmpfs needs the right to mount: $(cat "$work/err")"; exit 77
fi
fails=0
"$tool" export Blue "$disk/mine.xml" >/dev/null || { echo "FAIL: export Blue"; fails=$((fails + 1)); }
"$tool" export Black "$disk/mine.xml" >/dev/null || { echo "FAIL: export Black"; fails=$((fails + 1)); }
cp "$disk/mine.xml" "$work/before.xml"
# Take what space is left.
dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null
"$tool" export Metallic "$disk/mine.xml" >"$work/out" 2>&1
status=$?
[ "$status" = 1 ] || { echo "FAIL: export on a full disk: exit $status, expected 1"; cat "$work/out"; fails=$((fails + 1)); }
cmp -s "$disk/mine.xml" "$work/before.xml" || { echo "FAIL: the theme file was changed"; fails=$((fails + 1)); }
left=$(ls -A "$disk" | grep -v -x -e mine.xml -e filler)
[ -z "$left" ] || { echo "FAIL: files left behind: $left"; fails=$((fails + 1)); }
rm -f "$disk/filler"
"$tool" list "$disk/mine.xml" >"$work/out" || { echo "FAIL: list after the failed export"; fails=$((fails + 1)); }
grep -q '  Black' "$work/out" || { echo "FAIL: the Black scheme is gone"; cat "$work/out"; fails=$((fails + 1)); }
[ "$fails" = 0 ] && echo "all passed"
exit $((fails > 0))
