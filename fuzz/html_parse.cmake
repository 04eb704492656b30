kyt_fuzzer(fuzz_html_parse SOURCES html_parse.cpp DEPS kyt_html)
