// writeAssets: everything the asset tool makes, written under one folder. The build runs it
// into <build>/assets; tests run it into a temporary folder. The same files, byte for byte,
// on every run.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace assetgen {

struct WrittenFile {
  std::string path;  // relative to the asset folder, with forward slashes
  std::uint64_t bytes = 0;
};

// Creates `dir` if needed and writes every asset, then manifest.json listing them. A file
// whose bytes are already there is left untouched. Fails with the path it could not write.
eng::Result<std::vector<WrittenFile>> writeAssets(const std::filesystem::path& dir);

}  // namespace assetgen
