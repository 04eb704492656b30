# The stock ribbon skins and a sample ribbon in each, as PNG files:
#   build/examples/ribbon_skins [output folder]
add_library(kyt_ribbon_sample STATIC ${CMAKE_CURRENT_LIST_DIR}/ribbon_sample.cpp)
target_link_libraries(kyt_ribbon_sample PUBLIC kyt_options kyt_platform_ribbon)
add_executable(ribbon_skins ${CMAKE_CURRENT_LIST_DIR}/ribbon_skins.cpp)
target_link_libraries(ribbon_skins PRIVATE kyt_options kyt_ribbon_sample kyt_backend)

# The skin bitmaps and the screenshots of the sample ribbon have names that
# tell them apart (skin_luna.png, ribbon_luna.png).
add_test(NAME examples_ribbon_skins_names
  COMMAND bash -c "set -e; out=$(mktemp -d); $<TARGET_FILE:ribbon_skins> \"$out\" >/dev/null
    for look in luna silver obsidian; do [ -s \"$out/skin_$look.png\" ] && [ -s \"$out/ribbon_$look.png\" ]; done
    [ -z \"$(ls \"$out\" | grep -v '^[a-z_]*\\.png$')\" ]
    rm -rf \"$out\"")
set_tests_properties(examples_ribbon_skins_names PROPERTIES ENVIRONMENT "KYT_BACKEND=headless" TIMEOUT 120)
