// tiptoe_assets: writes the game's generated sounds, meshes and pictures into a folder.
// Usage: tiptoe_assets <output folder>. Exit status 0 when written, 1 when a file could not be
// written, 2 for a wrong command line.
#include <cstdio>
#include <string>

#include "AssetWriter.h"

int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]).empty() || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: tiptoe_assets <output folder>\n");
    return 2;
  }
  auto written = assetgen::writeAssets(argv[1]);
  if (!written) {
    std::fprintf(stderr, "tiptoe_assets: %s\n", written.error().c_str());
    return 1;
  }
  std::printf("tiptoe_assets: %zu files in %s\n", written->size(), argv[1]);
  return 0;
}
