kyt_fuzzer(fuzz_cab_list SOURCES fuzz_cab_list.cpp DEPS kyt_archive)
