# Every dependency comes from Debian's packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)                 # key/value store
find_package(nlohmann_json 3.10 REQUIRED)      # scene data, settings, driver output
find_package(Bullet REQUIRED)                  # collision queries
find_library(RECAST_LIB Recast REQUIRED)       # navigation mesh build
find_library(DETOUR_LIB Detour REQUIRED)       # navigation mesh queries
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)     # window, input, GL context (tiptoe_sdl only)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)   # OpenGL ES 3 entry points (tiptoe_sdl only)
find_path(STB_INCLUDE_DIR stb/stb_truetype.h REQUIRED)    # font rasterising, PNG read and write
find_package(tinyobjloader REQUIRED)           # Wavefront OBJ and MTL meshes
find_package(CURL 7.85 REQUIRED)               # web requests (engine/net)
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

# Bullet's package config gives plain variables; wrap them in a target.
add_library(tiptoe_bullet INTERFACE)
target_include_directories(tiptoe_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(tiptoe_bullet INTERFACE BulletCollision LinearMath)
target_link_directories(tiptoe_bullet INTERFACE ${BULLET_LIBRARY_DIRS})
target_compile_definitions(tiptoe_bullet INTERFACE ${BULLET_DEFINITIONS})

add_library(tiptoe_recast INTERFACE)
target_include_directories(tiptoe_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(tiptoe_recast INTERFACE ${RECAST_LIB} ${DETOUR_LIB})
