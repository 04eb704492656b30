# The skin of the style "Ribbon - Kyt" in three schemes, and the sample
# ribbon painted with it, as PNG files:
#   build/examples/ribbon_kyt_skins [output folder]
add_executable(ribbon_kyt_skins ${CMAKE_CURRENT_LIST_DIR}/ribbon_kyt_skins.cpp)
target_link_libraries(ribbon_kyt_skins PRIVATE kyt_options kyt_ribbon kyt_ribbon_sample kyt_backend)
