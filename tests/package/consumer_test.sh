#!/usr/bin/env bash
# consumer_test.sh install BUILD WORK
#   installs the built pack into WORK/prefix
# consumer_test.sh cmake|pkgconfig BUILD WORK CONSUMER_SRC CXX
#   builds the consumer example against WORK/prefix (find_package or
#   pkg-config), runs it and checks the PNG it writes
set -euo pipefail
mode=$1 build=$2 work=$3
prefix=$work/prefix
case $mode in
  install)
    rm -rf "$prefix"
    cmake --install "$build" --prefix "$prefix" >"$work.install.log" 2>&1 ||
      { cat "$work.install.log"; exit 1; }
    for f in lib/cmake/Kyt/KytConfig.cmake lib/cmake/Kyt/KytConfigVersion.cmake lib/cmake/Kyt/KytTargets.cmake \
             lib/pkgconfig/kyt.pc include/kyt/fill/figures.h include/kyt/platform/rtl/version.h \
             bin/kyt_demo bin/kyt-theme; do
      [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
    done
    compgen -G "$prefix/lib/libkyt_fill.*" >/dev/null || { echo "not installed: lib/libkyt_fill"; exit 1; }
    # Nothing of the tests, benchmarks or examples is installed.
    if find "$prefix/bin" "$prefix/lib" \( -name '*_tests' -o -name '*_bench' -o -name '*_gallery' \
          -o -name 'fuzz_*' -o -name 'libkyt_placeholder*' \) | grep .; then
      echo "installed what is not for users"; exit 1
    fi
    # Headers that only their own folder may use stay out of the install.
    if find "$prefix/include" -name '*_internal.h' | grep .; then
      echo "installed an internal header"; exit 1
    fi
    "$prefix/bin/kyt_demo" --version | grep -qx "kyt_demo (Kyt Themes) [0-9]*\.[0-9]*\.[0-9]*"
    ;;
  cmake | pkgconfig)
    src=$4 cxx=$5
    out=$work/$mode
    rm -rf "$out"
    mkdir -p "$out"
    if [ "$mode" = cmake ]; then
      cmake -S "$src" -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_CXX_COMPILER="$cxx" >"$out/log" 2>&1 && cmake --build "$out/build" >>"$out/log" 2>&1 ||
        { cat "$out/log"; exit 1; }
      exe=$out/build/kyt_consumer
    else
      flags=$(PKG_CONFIG_PATH=$prefix/lib/pkgconfig pkg-config --cflags --libs kyt)
      # shellcheck disable=SC2086
      # The rpath finds shared libraries of a BUILD_SHARED_LIBS build in the prefix.
      "$cxx" -O2 -o "$out/kyt_consumer" "$src/main.cpp" $flags -Wl,-rpath,"$prefix/lib" >"$out/log" 2>&1 || { cat "$out/log"; exit 1; }
      exe=$out/kyt_consumer
    fi
    "$exe" "$out/button.png"
    # A PNG of the button's size (128 x 48).
    head -c 24 "$out/button.png" | od -An -tx1 | tr -d ' \n' |
      grep -q '^89504e470d0a1a0a0000000d49484452000000800000003' || { echo "unexpected PNG"; exit 1; }
    ;;
  *) echo "usage: $0 install|cmake|pkgconfig ..." >&2; exit 2 ;;
esac
