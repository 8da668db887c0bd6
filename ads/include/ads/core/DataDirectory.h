// Where the ads package's shipped data files live (ads/data: the placement catalogue, the
// ad identifiers); $TIPTOE_ADS_DATA overrides it.
#pragma once
#include <string>

namespace ads {

std::string dataDirectory();

}  // namespace ads
