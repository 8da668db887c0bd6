// Where wrapped text may break when the build has no ICU (the browser build): after spaces,
// and on either side of a Chinese, Japanese or Korean character, except before closing
// punctuation, small kana and the long-vowel mark, and after opening brackets. A smaller
// rule than Unicode's (UAX #14), which the native build's FontAtlas::lineBreaks follows.
#pragma once
#include <string_view>
#include <vector>

namespace eng::gfx {

// out[i] is true when a line may start at byte i; sized utf8.size() + 1.
void simpleLineBreaks(std::string_view utf8, std::vector<bool>& out);

}  // namespace eng::gfx
