# Renders the standard controls, an open menu, a hint, the date picker's
# calendar and a tree view into a PNG, or shows them in a window:
#   build/examples/controls_gallery [output.png]
#   build/examples/controls_gallery --interactive
add_executable(controls_gallery ${CMAKE_CURRENT_LIST_DIR}/controls_gallery.cpp)
target_link_libraries(controls_gallery PRIVATE kyt_options kyt_backend)
