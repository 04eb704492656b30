# The ribbon: full repaint of the sample band, skin reload, FillRect floor,
# and a theme switch of the band in the style "Ribbon - Kyt".
find_package(benchmark REQUIRED)
add_executable(ribbon_bench ${CMAKE_CURRENT_LIST_DIR}/ribbon_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ribbon_theme_switch_bench.cpp)
target_link_libraries(ribbon_bench PRIVATE kyt_options kyt_ribbon_sample kyt_ribbon kyt_backend benchmark::benchmark)
