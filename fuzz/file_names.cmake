# The file names of the open and save dialogs: display and masks.
kyt_fuzzer(fuzz_file_names SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_file_names.cpp DEPS kyt_vcl)
