# Every dependency comes from Debian's packages (scripts/setup installs them); Recast/Detour
# and Bullet from Debian's source packages, built here (cmake/DebianSources.cmake).
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/Web.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)                 # key/value store
find_package(nlohmann_json 3.10 REQUIRED)      # scene data, settings, driver output
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)     # window, input, GL context (tiptoe_sdl only)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)   # OpenGL ES 3 entry points (tiptoe_sdl only)
find_path(STB_INCLUDE_DIR stb/stb_truetype.h REQUIRED)    # PNG read and write
find_package(Freetype REQUIRED)                # glyph rasterising for the UI text (engine/gfx)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)  # text shaping (engine/gfx)
find_package(ICU 70 REQUIRED COMPONENTS uc data i18n)  # line breaking (engine/gfx), plural rules (engine/locale)
find_package(tinyobjloader REQUIRED)           # Wavefront OBJ and MTL meshes
find_package(CURL 7.85 REQUIRED)               # web requests (engine/net)
find_library(GETTEXTPO_LIBRARY gettextpo REQUIRED)  # PO catalogue reading (engine/locale)
if(TIPTOE_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TIPTOE_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
if(TIPTOE_BUILD_TESTS OR TIPTOE_BUILD_BENCH)
  # Loopback HTTP and HTTPS servers that the tests and benchmarks talk to.
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()

# tiptoe_bullet (collision queries) and tiptoe_recast (navigation mesh build and queries).
include(${CMAKE_CURRENT_LIST_DIR}/DebianSources.cmake)
