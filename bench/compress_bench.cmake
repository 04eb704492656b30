find_package(benchmark REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(KYT_BENCH_LZ4 REQUIRED IMPORTED_TARGET liblz4)
add_executable(compress_bench compress_bench.cpp)
target_link_libraries(compress_bench PRIVATE kyt_options kyt_archive benchmark::benchmark
  PkgConfig::KYT_BENCH_LZ4 ZLIB::ZLIB)
