kyt_fuzzer(fuzz_xml_text SOURCES xml_text.cpp DEPS kyt_xml)
kyt_fuzzer(fuzz_xml_stream SOURCES xml_stream.cpp DEPS kyt_xml)
kyt_fuzzer(fuzz_xml_binary SOURCES xml_binary.cpp DEPS kyt_xml)
