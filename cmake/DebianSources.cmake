# Recast/Detour, Bullet and the math functions built from Debian's source packages with our
# own flags, for every preset. Debian's binary packages are compiled with GCC's default
# -ffp-contract=fast, which fuses a*b+c into one rounding on ARM64 (x86-64 without FMA has
# nothing to fuse): the same navigation mesh bake and the same collision queries then give
# other bits on a phone than on a desktop. Built here with -ffp-contract=off, like the rest of
# the game, they give the same bits on every target.
#
# The C library's sin, atan2, pow... are not the same code everywhere either: glibc's float
# asinf, acosf, atanf, atan2f and tanf give other bits on ARM64 than on x86-64 for about one
# argument in a hundred, and its double functions pick FMA code on x86-64 CPUs that have it.
# tiptoe_libm is musl's portable C implementation of the elementary functions (the one
# WebAssembly builds use too), linked into every program ahead of the C library's, so the
# game, Bullet and Recast call the same code on every machine.
#
# The sources come from `apt-get source` (scripts/setup adds the deb-src entry for the archive
# the binary packages come from), pinned to the versions below, and are unpacked once into
# TIPTOE_DEBIAN_SOURCE_DIR, shared by every preset's build folder.

# Where the unpacked Debian source packages live (shared by the presets; outside any build folder).
set(TIPTOE_DEBIAN_SOURCE_DIR "${PROJECT_SOURCE_DIR}/build/debian-src" CACHE PATH
    "Folder holding the unpacked Debian source packages of Recast/Detour and Bullet")

set(TIPTOE_RECAST_SOURCE_VERSION 1.5.1+git20210215.e75adf8-1)
set(TIPTOE_BULLET_SOURCE_VERSION 3.24+dfsg-2)
set(TIPTOE_MUSL_SOURCE_VERSION 1.2.3-1)

# tiptoe_debian_source(<out-var> <source package> <version> <unpacked folder name>): the
# folder of the unpacked source package, fetched with apt-get source on first use.
function(tiptoe_debian_source var package version folder)
  set(dir "${TIPTOE_DEBIAN_SOURCE_DIR}/${folder}")
  file(MAKE_DIRECTORY "${TIPTOE_DEBIAN_SOURCE_DIR}")
  # Presets configured at the same time share the folder: one fetches, the others wait.
  file(LOCK "${TIPTOE_DEBIAN_SOURCE_DIR}/.lock" GUARD FUNCTION TIMEOUT 600)
  if(NOT EXISTS "${dir}/.tiptoe-unpacked")
    message(STATUS "Fetching Debian source package ${package} ${version}")
    set(work "${TIPTOE_DEBIAN_SOURCE_DIR}/.fetch-${package}")
    file(REMOVE_RECURSE "${work}" "${dir}")
    file(MAKE_DIRECTORY "${work}")
    execute_process(COMMAND apt-get source -qq --only-source "${package}=${version}"
                    WORKING_DIRECTORY "${work}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR NOT IS_DIRECTORY "${work}/${folder}")
      message(FATAL_ERROR "apt-get source ${package}=${version} failed (${rc}): ${err}\n"
                          "Run scripts/setup first: it adds the deb-src entry that apt-get source needs.")
    endif()
    file(RENAME "${work}/${folder}" "${dir}")
    file(REMOVE_RECURSE "${work}")
    file(TOUCH "${dir}/.tiptoe-unpacked")
  endif()
  set(${var} "${dir}" PARENT_SCOPE)
endfunction()

# Third-party code: optimised in every preset (so that a debug build's physics and path
# queries stay fast; -O changes no result without -ffast-math), without our warning set, and
# without the sanitizers and fuzzer coverage that add_compile_options gives our own targets.
function(tiptoe_third_party_library target)
  add_library(${target} STATIC ${ARGN})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_compile_options(${target} PRIVATE -O2 -ffp-contract=off -w)
endfunction()

tiptoe_debian_source(musl_src musl ${TIPTOE_MUSL_SOURCE_VERSION} musl-1.2.3)
set(musl_functions
  sinf cosf sincosf tanf asinf acosf atanf atan2f expf exp2f logf log2f log10f powf hypotf
  sin cos sincos tan asin acos atan atan2 exp exp2 log log2 log10 pow hypot
  __sin __cos __tan __sindf __cosdf __tandf __rem_pio2 __rem_pio2f __rem_pio2_large
  exp_data exp2f_data log_data log2_data log2f_data logf_data pow_data powf_data
  __math_oflow __math_uflow __math_xflow __math_invalid __math_divzero
  __math_oflowf __math_uflowf __math_xflowf __math_invalidf __math_divzerof)
list(TRANSFORM musl_functions PREPEND "${musl_src}/src/math/")
list(TRANSFORM musl_functions APPEND ".c")
tiptoe_third_party_library(tiptoe_libm ${musl_functions})
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(musl_arch aarch64)
else()
  set(musl_arch x86_64)
endif()
# musl's sources with the C library's headers: our libm.h and features.h bridge the two.
target_include_directories(tiptoe_libm PRIVATE "${PROJECT_SOURCE_DIR}/cmake/musl"
                           "${musl_src}/arch/${musl_arch}" "${musl_src}/arch/generic")
target_compile_definitions(tiptoe_libm PRIVATE _GNU_SOURCE TIPTOE_MUSL_LIBM_H="${musl_src}/src/internal/libm.h")
set_target_properties(tiptoe_libm PROPERTIES C_STANDARD 99 C_EXTENSIONS ON)
# Every program links it (CMakeLists.txt); a library links it too, so that it comes after
# the library on the link line and its calls bind to it rather than to the C library's.

tiptoe_debian_source(recast_src recastnavigation ${TIPTOE_RECAST_SOURCE_VERSION}
                     recastnavigation-1.5.1+git20210215.e75adf8)
file(GLOB recast_sources CONFIGURE_DEPENDS "${recast_src}/Recast/Source/*.cpp" "${recast_src}/Detour/Source/*.cpp")
tiptoe_third_party_library(tiptoe_recast ${recast_sources})
target_link_libraries(tiptoe_recast PUBLIC tiptoe_libm)
target_include_directories(tiptoe_recast SYSTEM PUBLIC "${recast_src}/Recast/Include" "${recast_src}/Detour/Include")
# Part of a baked navigation mesh's input hash: another Recast may bake other polygons.
target_compile_definitions(tiptoe_recast INTERFACE TIPTOE_RECAST_SOURCE_VERSION="${TIPTOE_RECAST_SOURCE_VERSION}")

tiptoe_debian_source(bullet_src bullet ${TIPTOE_BULLET_SOURCE_VERSION} bullet-3.24+dfsg)
file(GLOB bullet_sources CONFIGURE_DEPENDS "${bullet_src}/src/LinearMath/*.cpp"
     "${bullet_src}/src/LinearMath/TaskScheduler/*.cpp" "${bullet_src}/src/BulletCollision/*/*.cpp")
tiptoe_third_party_library(tiptoe_bullet ${bullet_sources})
target_include_directories(tiptoe_bullet SYSTEM PUBLIC "${bullet_src}/src")
target_link_libraries(tiptoe_bullet PUBLIC tiptoe_libm PRIVATE Threads::Threads)
