// Strict reading of the command line's numbers: the whole argument is the number, written
// in decimal, and it lies in the flag's range. Anything else ("nan", "inf", "1e30" where a
// day is the most, "1.5" for a seed, "0x10", " 5") is refused, so that a run never starts
// with a value it cannot honour.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tiptoe {

// A decimal number such as "5", "-2.5", "0.25" or "1e3", finite and within [lo, hi].
bool readDecimal(std::string_view text, double lo, double hi, double& out);
// Digits only, within [lo, hi].
bool readWhole(std::string_view text, std::uint64_t lo, std::uint64_t hi, std::uint64_t& out);

// The one line for a flag whose value was refused: "--seconds expects <want>, got 'nan'".
std::string badValue(std::string_view flag, std::string_view want, std::string_view got);

}  // namespace tiptoe
