# Helpers shared by every folder's CMakeLists.txt.

get_filename_component(KYT_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# Compile options for the project's own code: warnings as errors, plus the
# sanitizers when KYT_SANITIZE is on.
add_library(kyt_options INTERFACE)
target_compile_options(kyt_options INTERFACE -Wall -Wextra -Werror)
# g++ 12 reports false -Wrestrict positives inside std::basic_string at -O2/-O3.
target_compile_options(kyt_options INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
target_include_directories(kyt_options INTERFACE ${KYT_ROOT})
if(KYT_SANITIZE)
  target_compile_options(kyt_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(kyt_options INTERFACE -fsanitize=address,undefined)
endif()
if(KYT_FUZZ)
  # Libraries are instrumented for coverage; only fuzz targets link the driver.
  target_compile_options(kyt_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# kyt_library(<name> SOURCES ... DEPS ... [PUBLIC_LIBS ...])
# One static library per folder. DEPS are the kyt_* targets of lower layers.
function(kyt_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC kyt_options ${ARG_DEPS} ${ARG_LIBS})
endfunction()

# kyt_test(<name> SOURCES ... DEPS ...)
# One GoogleTest executable per folder; tests are discovered for ctest.
function(kyt_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE kyt_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    # One value per property: gtest_discover_tests splits list values.
    PROPERTIES ENVIRONMENT "KYT_BACKEND=headless" ENVIRONMENT_MODIFICATION "KYT_TEST_DATA=set:${KYT_ROOT}/tests/data"
    DISCOVERY_TIMEOUT 60)
endfunction()

# kyt_fuzzer(<name> SOURCES ... DEPS ...)
function(kyt_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE kyt_options ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
include(KytResources)
