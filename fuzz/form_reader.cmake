# The text form-description reader.
kyt_fuzzer(fuzz_form_reader SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_form_reader.cpp DEPS kyt_vcl)
