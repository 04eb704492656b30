# Renders the graphics layer's primitives and text samples into a PNG:
#   build/examples/gdi_gallery [output.png]
add_executable(gdi_gallery ${CMAKE_CURRENT_LIST_DIR}/gdi_gallery.cpp)
target_link_libraries(gdi_gallery PRIVATE kyt_options kyt_gdi)
