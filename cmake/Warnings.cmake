# tiptoe_warnings: an interface target that every project target links to get the warning set.
add_library(tiptoe_warnings INTERFACE)
target_compile_options(tiptoe_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough -Wno-unused-parameter)
if(TIPTOE_WERROR)
  target_compile_options(tiptoe_warnings INTERFACE -Werror)
endif()
