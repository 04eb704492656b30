# The demo: a theme switch with the full repaint of the form, each step's
# share, and start-up to the first painted frame.
find_package(benchmark REQUIRED)
if(NOT TARGET kyt_demo_form)
  return()  # the demo is not built (KYT_PROGRAMS off)
endif()
add_executable(demo_bench ${CMAKE_CURRENT_LIST_DIR}/demo_bench.cpp)
target_link_libraries(demo_bench PRIVATE kyt_options kyt_demo_form benchmark::benchmark)
kyt_demo_icons(demo_bench)
find_package(PkgConfig REQUIRED)
pkg_check_modules(KYT_BENCH_PNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(demo_bench PRIVATE PkgConfig::KYT_BENCH_PNG)
