#!/usr/bin/env bash
# add_subdirectory_test.sh ROOT WORK
# Configures a project that takes the pack in with add_subdirectory and
# lists the targets it gets: the libraries, none of the programs.
set -u
root=$1 work=$2
rm -rf "$work"
mkdir -p "$work/src"
cat >"$work/src/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.20)
project(host CXX)
add_subdirectory("$root" kyt)
CMAKE
cmake -S "$work/src" -B "$work/build" -G Ninja >"$work/log" 2>&1 || { cat "$work/log"; exit 1; }
targets=$(cmake --build "$work/build" --target help 2>&1)
fails=0
for t in kyt_fill kyt_xml kyt_themes kyt_html; do
  grep -q "^$t:" <<<"$targets" || { echo "FAIL: library $t is not defined"; fails=1; }
done
for t in kyt_demo kyt-theme theme_gallery xml_tests demo_bench; do
  grep -q "^$t:" <<<"$targets" && { echo "FAIL: $t is built too"; fails=1; }
done
[ "$fails" = 0 ] && { echo "add_subdirectory defines the libraries only"; rm -rf "$work"; }
exit "$fails"
