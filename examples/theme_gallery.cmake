# Every detail of every element family the gradient renderer draws, in every
# color scheme of the built-in theme, one labelled PNG sheet per scheme:
#   build/examples/theme_gallery [output directory]   (theme_gallery by default)
add_executable(theme_gallery ${CMAKE_CURRENT_LIST_DIR}/theme_gallery.cpp)
target_link_libraries(theme_gallery PRIVATE kyt_options kyt_themes)

# Without an argument the sheets go into a folder of their own.
add_test(NAME examples_theme_gallery_default_folder
  COMMAND bash -c "set -e; cd \"$(mktemp -d)\"; $<TARGET_FILE:theme_gallery> >/dev/null
    [ -s theme_gallery/theme_gallery_Blue.png ] && [ -z \"$(ls -A | grep -v '^theme_gallery$')\" ]
    cd /; rm -rf \"$OLDPWD\"")
