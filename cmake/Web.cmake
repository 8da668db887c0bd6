# The web build's dependencies (the `web` preset, Emscripten's toolchain): scripts/web builds
# SDL2, FreeType, HarfBuzz and the SQLite amalgamation from Debian's source packages into TIPTOE_WEB_PREFIX and copies
# the header-only libraries there; this file makes the same targets the native build finds.
set(TIPTOE_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build/web-prefix" CACHE PATH
    "Folder with the web build's SDL2, SQLite amalgamation and headers (made by scripts/web)")
if(NOT EXISTS "${TIPTOE_WEB_PREFIX}/lib/libSDL2.a" OR NOT EXISTS "${TIPTOE_WEB_PREFIX}/src/sqlite3.c")
  message(FATAL_ERROR "${TIPTOE_WEB_PREFIX} has no web SDL2 or SQLite: build the web preset with scripts/web")
endif()
find_package(Threads REQUIRED)

# libc++ 14's missing <coroutine> and floating-point from_chars (web/compat), and the GL header.
add_library(tiptoe_web_compat INTERFACE)
target_include_directories(tiptoe_web_compat SYSTEM INTERFACE "${PROJECT_SOURCE_DIR}/web/compat")
# Coroutines' symmetric transfer is a tail call: WebAssembly's tail calls (every current browser).
target_compile_options(tiptoe_web_compat INTERFACE -Wno-deprecated-experimental-coroutine -mtail-call)
target_link_options(tiptoe_web_compat INTERFACE -mtail-call)
link_libraries(tiptoe_web_compat)

add_library(tiptoe_web_headers INTERFACE)
target_include_directories(tiptoe_web_headers SYSTEM INTERFACE "${TIPTOE_WEB_PREFIX}/include")
add_library(nlohmann_json::nlohmann_json ALIAS tiptoe_web_headers)
set(STB_INCLUDE_DIR "${TIPTOE_WEB_PREFIX}/include")

add_library(tiptoe_sqlite STATIC "${TIPTOE_WEB_PREFIX}/src/sqlite3.c")
target_include_directories(tiptoe_sqlite SYSTEM PUBLIC "${TIPTOE_WEB_PREFIX}/include")
# One thread, no extensions loaded from files: the browser has neither.
target_compile_definitions(tiptoe_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION)
target_compile_options(tiptoe_sqlite PRIVATE -O2 -w)
add_library(SQLite::SQLite3 ALIAS tiptoe_sqlite)

add_library(tiptoe_tinyobjloader STATIC "${PROJECT_SOURCE_DIR}/web/tinyobjloader.cpp")
target_include_directories(tiptoe_tinyobjloader SYSTEM PUBLIC "${TIPTOE_WEB_PREFIX}/include")
target_compile_options(tiptoe_tinyobjloader PRIVATE -O2 -w)
add_library(tinyobjloader::tinyobjloader ALIAS tiptoe_tinyobjloader)

add_library(tiptoe_web_sdl2 INTERFACE)
target_include_directories(tiptoe_web_sdl2 SYSTEM INTERFACE "${TIPTOE_WEB_PREFIX}/include/SDL2")
target_link_libraries(tiptoe_web_sdl2 INTERFACE "${TIPTOE_WEB_PREFIX}/lib/libSDL2.a")
add_library(PkgConfig::SDL2 ALIAS tiptoe_web_sdl2)
# WebGL 2 is linked by Emscripten itself (web/compat/epoxy/gl.h).
add_library(tiptoe_web_gl INTERFACE)
target_link_options(tiptoe_web_gl INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
add_library(PkgConfig::EPOXY ALIAS tiptoe_web_gl)

# FreeType and HarfBuzz, built by scripts/web from Debian's source packages (the UI text).
if(NOT EXISTS "${TIPTOE_WEB_PREFIX}/lib/libfreetype.a" OR NOT EXISTS "${TIPTOE_WEB_PREFIX}/lib/libharfbuzz.a")
  message(FATAL_ERROR "${TIPTOE_WEB_PREFIX} has no web FreeType or HarfBuzz: build the web preset with scripts/web")
endif()
add_library(tiptoe_web_freetype INTERFACE)
target_include_directories(tiptoe_web_freetype SYSTEM INTERFACE "${TIPTOE_WEB_PREFIX}/include/freetype2")
target_link_libraries(tiptoe_web_freetype INTERFACE "${TIPTOE_WEB_PREFIX}/lib/libfreetype.a")
add_library(Freetype::Freetype ALIAS tiptoe_web_freetype)
add_library(tiptoe_web_harfbuzz INTERFACE)
target_include_directories(tiptoe_web_harfbuzz SYSTEM INTERFACE "${TIPTOE_WEB_PREFIX}/include/harfbuzz")
target_link_libraries(tiptoe_web_harfbuzz INTERFACE "${TIPTOE_WEB_PREFIX}/lib/libharfbuzz.a" tiptoe_web_freetype)
add_library(PkgConfig::HARFBUZZ ALIAS tiptoe_web_harfbuzz)

include(${CMAKE_CURRENT_LIST_DIR}/DebianSources.cmake)
