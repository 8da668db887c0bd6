// ProcessMemory: how much memory this process holds, for soak runs that check it stays flat.
#pragma once
#include <cstdint>

namespace eng {

// Resident set size in bytes (Linux: /proc/self/statm); 0 when it cannot be read.
std::uint64_t residentMemoryBytes();

}  // namespace eng
