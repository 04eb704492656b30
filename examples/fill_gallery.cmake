# Renders every filler kind in every figure, and a set of gradient frames,
# in 24-bit and 32-bit drawing, into a PNG:
#   build/examples/fill_gallery [output.png]
add_executable(fill_gallery ${CMAKE_CURRENT_LIST_DIR}/fill_gallery.cpp)
target_link_libraries(fill_gallery PRIVATE kyt_options kyt_fill)
