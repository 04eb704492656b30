# The push button in each state and scheme, with its caption, into a PNG:
#   build/examples/themed_button [out.png]
add_executable(themed_button ${CMAKE_CURRENT_LIST_DIR}/themed_button.cpp)
target_link_libraries(themed_button PRIVATE kyt_options kyt_themes)

# The example runs and its sheet shows the states and schemes apart: the
# middles of Normal and Hot differ, and so do Blue's and Black's Normal.
add_test(NAME examples_themed_button
  COMMAND bash -c "set -e; out=$(mktemp -d)/b.png; $<TARGET_FILE:themed_button> \"$out\" >/dev/null
    px() { convert \"$out\" -format \"%[pixel:p{$1,$2}]\" info:; }
    [ \"$(identify -format %wx%h \"$out\")\" = 486x102 ]
    [ \"$(px 12 12)\" != \"$(px 108 12)\" ]
    [ \"$(px 12 12)\" != \"$(px 12 76)\" ]
    rm -rf \"$(dirname \"$out\")\"")
set_tests_properties(examples_themed_button PROPERTIES ENVIRONMENT "KYT_BACKEND=headless")
