// What the fuzz targets share: the input as text, a quiet log, a scratch file for inputs that
// the game reads from a file, and the check that turns a broken promise into a crash report.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "engine/core/Log.h"

namespace fuzz {

inline std::string text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// No log on stderr: a fuzzer prints its own progress there, and the lines cost time.
inline void quietLog() {
  eng::Log::setStderr(false);
  eng::Log::setFilter(eng::LogLevel::Info);
}

// Writes the input to this process's scratch file (one per target) and returns its path.
inline const std::string& scratchFile(std::string_view input, const char* name) {
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("tiptoe-fuzz-" + std::to_string(getpid()) + "-" + name)).string();
  static const bool cleanup = [] { return std::atexit([] { std::remove(path.c_str()); }) == 0; }();
  (void)cleanup;
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(input.data(), static_cast<std::streamsize>(input.size()));
  return path;
}

// A promise the code makes about every input; a broken one aborts, so the fuzzer keeps the input.
inline void expect(bool held, const char* promise) {
  if (held) return;
  std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
  std::abort();
}

}  // namespace fuzz
