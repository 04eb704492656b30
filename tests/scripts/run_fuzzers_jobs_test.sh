#!/usr/bin/env bash
# run_fuzzers_jobs_test.sh ROOT
# run-fuzzers starts at most JOBS targets at once and runs every one: three
# stand-in targets record how many of them run together.
set -u
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/build/fuzz" "$work/running"
cp "$root/scripts/run-fuzzers" "$work/scripts/"
for name in a b c; do
  cat >"$work/build/fuzz/fuzz_$name" <<TARGET
#!/usr/bin/env bash
touch "$work/running/$name"
ls "$work/running" | wc -l >>"$work/counts"
sleep 0.3
rm -f "$work/running/$name"
echo $name >>"$work/ran"
TARGET
  chmod +x "$work/build/fuzz/fuzz_$name"
done
fails=0
bash "$work/scripts/run-fuzzers" "$work/build" 1 1 >"$work/out" 2>&1 || { echo "FAIL: run failed"; cat "$work/out"; fails=1; }
[ "$(sort -n "$work/counts" | tail -1)" = 1 ] || { echo "FAIL: JOBS=1 ran targets together"; fails=1; }
[ "$(sort "$work/ran" | tr -d '\n')" = abc ] || { echo "FAIL: not every target ran"; fails=1; }
bash "$work/scripts/run-fuzzers" "$work/build" 1 zero >/dev/null 2>&1 && { echo "FAIL: a bad JOBS was taken"; fails=1; }
[ "$fails" = 0 ] && echo "run-fuzzers honours JOBS"
exit "$fails"
