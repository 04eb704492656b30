# The stock ribbon skins and a sample ribbon in each, as PNG files:
#   build/examples/ribbon_skins [output folder]
add_library(kyt_ribbon_sample STATIC ${CMAKE_CURRENT_LIST_DIR}/ribbon_sample.cpp)
target_link_libraries(kyt_ribbon_sample PUBLIC kyt_options kyt_platform_ribbon)
add_executable(ribbon_skins ${CMAKE_CURRENT_LIST_DIR}/ribbon_skins.cpp)
target_link_libraries(ribbon_skins PRIVATE kyt_options kyt_ribbon_sample kyt_backend)
