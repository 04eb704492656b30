# Helpers shared by every folder's CMakeLists.txt.

get_filename_component(KYT_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# Compile options for the project's own code: warnings as errors, plus the
# sanitizers when KYT_SANITIZE is on. Everything here is for building the
# pack only ($<BUILD_INTERFACE:...>): the installed targets carry none of it.
set(KYT_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
add_library(kyt_options INTERFACE)
if(KYT_WERROR)
  target_compile_options(kyt_options INTERFACE $<BUILD_INTERFACE:-Wall;-Wextra;-Werror>)
else()
  target_compile_options(kyt_options INTERFACE $<BUILD_INTERFACE:-Wall;-Wextra>)
endif()
# g++ 12 reports false -Wrestrict positives inside std::basic_string at -O2/-O3.
target_compile_options(kyt_options INTERFACE $<BUILD_INTERFACE:$<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>>)
target_include_directories(kyt_options INTERFACE
  $<BUILD_INTERFACE:${KYT_ROOT}> $<BUILD_INTERFACE:${KYT_GENERATED_DIR}>)
if(KYT_SANITIZE)
  target_compile_options(kyt_options INTERFACE $<BUILD_INTERFACE:
    -fsanitize=address,undefined;-fno-sanitize-recover=undefined;-fno-omit-frame-pointer>)
  target_link_options(kyt_options INTERFACE $<BUILD_INTERFACE:-fsanitize=address,undefined>)
endif()
if(KYT_FUZZ)
  # Libraries are instrumented for coverage; only fuzz targets link the driver.
  target_compile_options(kyt_options INTERFACE $<BUILD_INTERFACE:-fsanitize=fuzzer-no-link>)
endif()
# Exported (empty outside the build) because static libraries name their
# private dependencies in the export.
set_target_properties(kyt_options PROPERTIES EXPORT_NAME options)
install(TARGETS kyt_options EXPORT KytTargets)

# Installed programs find the pack's shared libraries beside them.
if(BUILD_SHARED_LIBS)
  set(CMAKE_INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
endif()

# Shared libraries export the pack's own namespace only: helpers of other
# namespaces, anonymous namespaces and inline template instances stay local.
set(KYT_SYMBOL_MAP ${KYT_ROOT}/cmake/kyt-symbols.map)

# kyt_library(<name> SOURCES ... DEPS ... [LIBS ...] [INTERNAL])
# One library per folder (static, or shared with BUILD_SHARED_LIBS). DEPS are
# the kyt_* targets of lower layers, LIBS outside libraries. Each library has
# the alias Kyt::<short name> (kyt_fill -> Kyt::fill) and, unless INTERNAL, is
# installed with the folder's headers under include/kyt/<folder>/.
function(kyt_library name)
  cmake_parse_arguments(ARG "INTERNAL" "" "SOURCES;DEPS;LIBS" ${ARGN})
  if(ARG_INTERNAL)
    add_library(${name} STATIC ${ARG_SOURCES})  # linked into programs, never installed
  else()
    add_library(${name} ${ARG_SOURCES})
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_LIBS} PRIVATE kyt_options)
  target_compile_features(${name} PUBLIC cxx_std_20)
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${KYT_ROOT}> $<BUILD_INTERFACE:${KYT_GENERATED_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/kyt>)
  string(REGEX REPLACE "^kyt_" "" short ${name})
  set_target_properties(${name} PROPERTIES EXPORT_NAME ${short} POSITION_INDEPENDENT_CODE ON)
  add_library(Kyt::${short} ALIAS ${name})
  if(BUILD_SHARED_LIBS)
    set_target_properties(${name} PROPERTIES
      VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}
      CXX_VISIBILITY_PRESET default VISIBILITY_INLINES_HIDDEN ON)
    target_link_options(${name} PRIVATE -Wl,--version-script=${KYT_SYMBOL_MAP})
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${KYT_SYMBOL_MAP})
  endif()
  if(NOT ARG_INTERNAL)
    install(TARGETS ${name} EXPORT KytTargets
      ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
      LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime
      RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
    file(RELATIVE_PATH folder ${KYT_ROOT} ${CMAKE_CURRENT_SOURCE_DIR})
    install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kyt/${folder}
      COMPONENT dev FILES_MATCHING PATTERN "*.h" PATTERN "*_internal.h" EXCLUDE)
    set_property(GLOBAL APPEND PROPERTY KYT_INSTALLED_LIBRARIES ${name})
    set_property(GLOBAL APPEND PROPERTY KYT_HEADER_FOLDERS ${folder})
  endif()
endfunction()

# kyt_program(<name> SOURCES ... DEPS ...)
# A program for users of the pack: built with the project's options and
# installed into bin/.
function(kyt_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE kyt_options ${ARG_DEPS})
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
endfunction()

# kyt_test(<name> SOURCES ... DEPS ...)
# One GoogleTest executable per folder; tests are discovered for ctest.
function(kyt_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE kyt_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Parameterised cases are named by their index (Suite/Test/3): printed
  # values of plain records are raw bytes and pointers, which change from
  # build to build.
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    NO_PRETTY_VALUES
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
