/*
 * Chooses the data folder: a non-empty TIPTOE_ADS_DATA variable wins over the built-in path.
 */
#include "ads/core/DataDirectory.h"

#include <cstdlib>

namespace ads {

std::string dataDirectory() {
  if (const char* env = std::getenv("TIPTOE_ADS_DATA"); env && *env) return env;
  return TIPTOE_ADS_DATA_DIR;
}

}  // namespace ads
