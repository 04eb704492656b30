# Every detail of every element family the gradient renderer draws, in every
# color scheme of the built-in theme, one labelled PNG sheet per scheme:
#   build/examples/theme_gallery [output directory]
add_executable(theme_gallery ${CMAKE_CURRENT_LIST_DIR}/theme_gallery.cpp)
target_link_libraries(theme_gallery PRIVATE kyt_options kyt_themes)
