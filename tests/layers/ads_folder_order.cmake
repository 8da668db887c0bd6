# The ads package's folders in their written order (ads/CMakeLists.txt), lowest first. A file of
# one folder may include the headers of the folders before it and its own, never one after it
# nor one of its peers, so no two folders can ever include each other. The libraries' own
# include folders already stop an include of a higher library; this also holds the order
# inside the settings and the facades.
# Run: cmake -DROOT=<repository> -P tests/layers/ads_folder_order.cmake
set(order
  constants remote core country device   # tiptoe_ads_settings
  controller                             # tiptoe_ads_controller
  analytics admob "rateus session attribution" utils)  # tiptoe_ads_facades
set(rank 0)
foreach(step ${order})
  math(EXPR rank "${rank} + 1")
  string(REPLACE " " ";" folders "${step}")
  foreach(f ${folders})
    set(rank_${f} ${rank})
  endforeach()
endforeach()

set(faults 0)
foreach(f constants remote core country device controller analytics admob rateus session attribution utils)
  file(GLOB_RECURSE files ${ROOT}/ads/include/ads/${f}/* ${ROOT}/ads/src/${f}/*)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^#include \"ads/[a-z]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^#include \"ads/([a-z]+)/.*" "\\1" to "${line}")
      if(to STREQUAL f OR NOT DEFINED rank_${to})
        continue()
      endif()
      if(NOT rank_${to} LESS rank_${f})
        file(RELATIVE_PATH rel ${ROOT} ${file})
        message("${rel}: ${f}/ may not include ${to}/ (${line})")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) against the ads package's folder order")
endif()
