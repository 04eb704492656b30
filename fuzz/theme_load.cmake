kyt_fuzzer(fuzz_theme_load SOURCES theme_load.cpp DEPS kyt_themes)
