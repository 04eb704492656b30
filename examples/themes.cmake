# Sample theme files (examples/themes/): office2007.xml holds the five
# built-in schemes exported with `kyt-theme export` (Blue, Metallic,
# Homestead, Black, VistaBasic, in that order), forest.xml the scheme
# "Forest" written by theme_forest. The build packs office2007.xml into a
# cabinet, build/examples/themes/office2007.cab, when gcab is installed:
#   build/cli/kyt-theme check build/examples/themes/office2007.cab
add_executable(theme_forest ${CMAKE_CURRENT_LIST_DIR}/theme_forest.cpp)
target_link_libraries(theme_forest PRIVATE kyt_options kyt_themes)

find_program(KYT_GCAB gcab)
if(KYT_GCAB)
  set(_kyt_theme_files office2007.xml)
  set(_kyt_theme_cab ${CMAKE_CURRENT_BINARY_DIR}/themes/office2007.cab)
  list(TRANSFORM _kyt_theme_files PREPEND ${CMAKE_CURRENT_LIST_DIR}/themes/ OUTPUT_VARIABLE _kyt_theme_deps)
  add_custom_command(OUTPUT ${_kyt_theme_cab}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/themes
    COMMAND ${CMAKE_COMMAND} -E rm -f ${_kyt_theme_cab}
    COMMAND ${KYT_GCAB} -c -z ${_kyt_theme_cab} ${_kyt_theme_files}
    WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/themes
    DEPENDS ${_kyt_theme_deps}
    COMMENT "Packing the sample themes into a cabinet"
    VERBATIM)
  add_custom_target(sample_theme_cabinet ALL DEPENDS ${_kyt_theme_cab})
endif()
