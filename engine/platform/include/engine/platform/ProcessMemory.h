// ProcessMemory: how much memory this process holds (soak runs check it stays flat; the
// memory collector watches it every frame), and handing freed heap back to the system.
#pragma once
#include <cstdint>

namespace eng {

// Resident set size in bytes (Linux: /proc/self/statm, kept open, so a read costs about a
// microsecond); 0 when it cannot be read.
std::uint64_t residentMemoryBytes();

// Returns the heap's free pages to the system (glibc: malloc_trim), so the resident size falls
// by what was freed. Walks the whole heap: milliseconds, not a per-frame call. Nothing on a C
// library without it.
void releaseFreeHeap();

}  // namespace eng
