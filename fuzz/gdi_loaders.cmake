# Loaders of the graphics layer: Windows BMP and PNG files.
kyt_fuzzer(fuzz_bmp_load SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_bmp_load.cpp DEPS kyt_gdi)
kyt_fuzzer(fuzz_png_load SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_png_load.cpp DEPS kyt_gdi)
