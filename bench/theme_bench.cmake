# The gradient theme renderer: every bench/theme_*_bench.cpp joins one
# program, with cairo peers of two of its drawings.
pkg_check_modules(KYT_BENCH_CAIRO REQUIRED IMPORTED_TARGET cairo)
file(GLOB _kyt_theme_bench_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/theme_*_bench.cpp)
add_executable(theme_bench ${_kyt_theme_bench_sources})
target_link_libraries(theme_bench PRIVATE kyt_options kyt_themes benchmark::benchmark benchmark::benchmark_main
  PkgConfig::KYT_BENCH_PIXMAN PkgConfig::KYT_BENCH_CAIRO)
