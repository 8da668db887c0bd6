# Recast/Detour and Bullet built from Debian's source packages with our own flags, for every
# preset. Debian's binary packages are compiled with GCC's default -ffp-contract=fast, which
# fuses a*b+c into one rounding on ARM64 (x86-64 without FMA has nothing to fuse): the same
# navigation mesh bake and the same collision queries then give other bits on a phone than on
# a desktop. Built here with -ffp-contract=off, like the rest of the game, they give the same
# bits on every target.
#
# The sources come from `apt-get source` (scripts/setup adds the deb-src entry for the archive
# the binary packages come from), pinned to the versions below, and are unpacked once into
# TIPTOE_DEBIAN_SOURCE_DIR, shared by every preset's build folder.

# Where the unpacked Debian source packages live (shared by the presets; outside any build folder).
set(TIPTOE_DEBIAN_SOURCE_DIR "${PROJECT_SOURCE_DIR}/build/debian-src" CACHE PATH
    "Folder holding the unpacked Debian source packages of Recast/Detour and Bullet")

set(TIPTOE_RECAST_SOURCE_VERSION 1.5.1+git20210215.e75adf8-1)
set(TIPTOE_BULLET_SOURCE_VERSION 3.24+dfsg-2)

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

tiptoe_debian_source(recast_src recastnavigation ${TIPTOE_RECAST_SOURCE_VERSION}
                     recastnavigation-1.5.1+git20210215.e75adf8)
file(GLOB recast_sources CONFIGURE_DEPENDS "${recast_src}/Recast/Source/*.cpp" "${recast_src}/Detour/Source/*.cpp")
tiptoe_third_party_library(tiptoe_recast ${recast_sources})
target_include_directories(tiptoe_recast SYSTEM PUBLIC "${recast_src}/Recast/Include" "${recast_src}/Detour/Include")
# Part of a baked navigation mesh's input hash: another Recast may bake other polygons.
target_compile_definitions(tiptoe_recast INTERFACE TIPTOE_RECAST_SOURCE_VERSION="${TIPTOE_RECAST_SOURCE_VERSION}")

tiptoe_debian_source(bullet_src bullet ${TIPTOE_BULLET_SOURCE_VERSION} bullet-3.24+dfsg)
file(GLOB bullet_sources CONFIGURE_DEPENDS "${bullet_src}/src/LinearMath/*.cpp"
     "${bullet_src}/src/LinearMath/TaskScheduler/*.cpp" "${bullet_src}/src/BulletCollision/*/*.cpp")
tiptoe_third_party_library(tiptoe_bullet ${bullet_sources})
target_include_directories(tiptoe_bullet SYSTEM PUBLIC "${bullet_src}/src")
target_link_libraries(tiptoe_bullet PRIVATE Threads::Threads)
