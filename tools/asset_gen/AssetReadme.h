// assetReadme: the README.md the asset tool puts beside the files, describing their formats
// for whoever loads them.
#pragma once

namespace assetgen {

const char* assetReadme();

}  // namespace assetgen
