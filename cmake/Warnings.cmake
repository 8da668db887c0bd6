# tiptoe_warnings: an interface target that every project target links to get the warning set.
add_library(tiptoe_warnings INTERFACE)
target_compile_options(tiptoe_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wimplicit-fallthrough -Wno-unused-parameter)
# -Wnull-dereference only in unoptimised builds: at -O2/-O3 GCC 12 reports "potential" null
# dereferences on inlined paths that a check guards one line earlier.
target_compile_options(tiptoe_warnings INTERFACE $<$<CONFIG:Debug>:-Wnull-dereference>)
# GCC 12 reports false -Wrestrict overlaps inside libstdc++'s string concatenation at -O3.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(tiptoe_warnings INTERFACE -Wno-restrict)
endif()
if(TIPTOE_WERROR)
  target_compile_options(tiptoe_warnings INTERFACE -Werror)
endif()
