# A window with an HTML label showing every tag of the caption dialect
# (resize it to see the word wrap); without a display, or with --png, PNG
# files of the gallery at two widths and of the demo's label:
#   build/examples/html_label [--png DIR]
add_executable(html_label ${CMAKE_CURRENT_LIST_DIR}/html_label.cpp)
target_link_libraries(html_label PRIVATE kyt_options kyt_html kyt_backend)
