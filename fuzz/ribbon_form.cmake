# Form descriptions with ribbon content, laid out and painted.
kyt_fuzzer(fuzz_ribbon_form SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_ribbon_form.cpp DEPS kyt_platform_ribbon kyt_backend)
