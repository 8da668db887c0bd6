// readFile / writeFile: a file's whole content as bytes, for the storage tests that plant
// or compare files on disk.
#pragma once
#include <fstream>
#include <sstream>
#include <string>

namespace eng::test {

// The file's bytes; "" when it cannot be read.
inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Replaces the file's content with `bytes`, creating it if needed.
inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace eng::test
