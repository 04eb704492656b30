# Writes the generated sample resource of the runtime tests: 200 numbered
# lines, so that the data compresses well and its content is easy to check.
set(text "")
foreach(i RANGE 1 200)
  string(APPEND text "line ${i} of the generated sample\n")
endforeach()
file(WRITE ${OUT} "${text}")
