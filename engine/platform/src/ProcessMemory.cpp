/*
 * Reads the process's resident size from a Linux proc file and gives unused heap back through
 * glibc.
 */
#include "engine/platform/ProcessMemory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

std::uint64_t residentMemoryBytes() {
  static const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  // statm: total program size, then resident pages.
  char text[128];
  // Reading at offset 0 gets fresh figures from the one kept descriptor without a seek.
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return 0;
  text[n] = '\0';
  char* end = nullptr;
  std::strtoull(text, &end, 10);
  if (end == text) return 0;
  const char* resident = end;
  const std::uint64_t pages = std::strtoull(resident, &end, 10);
  if (end == resident) return 0;
  const long page = sysconf(_SC_PAGESIZE);
  // For example, 2,000 pages of 4,096 bytes give 8,192,000.
  return page > 0 ? pages * static_cast<std::uint64_t>(page) : 0;
}

void releaseFreeHeap() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace eng
