find_package(benchmark REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(KYT_BENCH_PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
pkg_check_modules(KYT_BENCH_CAIRO REQUIRED IMPORTED_TARGET cairo)
add_executable(fill_bench fill_bench.cpp)
target_link_libraries(fill_bench PRIVATE kyt_options kyt_fill benchmark::benchmark PkgConfig::KYT_BENCH_PIXMAN
  PkgConfig::KYT_BENCH_CAIRO)
