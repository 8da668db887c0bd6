#include "engine/platform/ProcessMemory.h"

#include <unistd.h>

#include <fstream>

namespace eng {

std::uint64_t residentMemoryBytes() {
  // statm: total program size, then resident pages.
  std::ifstream in("/proc/self/statm");
  std::uint64_t size = 0, resident = 0;
  if (!(in >> size >> resident)) return 0;
  const long page = sysconf(_SC_PAGESIZE);
  return page > 0 ? resident * static_cast<std::uint64_t>(page) : 0;
}

}  // namespace eng
