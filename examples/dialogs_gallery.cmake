# Renders every standard dialog headless into PNG files:
#   build/examples/dialogs_gallery [folder]
add_executable(dialogs_gallery ${CMAKE_CURRENT_LIST_DIR}/dialogs_gallery.cpp)
target_link_libraries(dialogs_gallery PRIVATE kyt_options kyt_backend)
