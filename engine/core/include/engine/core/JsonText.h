// JsonText: reading JSON that came from outside (scenes, driver scripts, settings files) with
// bounds, so that no input can crash the reader or the code that walks the result.
//
// parseJsonText never throws. Every failure is one line that starts with the `where` given
// (a file name) and the place: "scene.json: line 3, column 14: malformed JSON: ...". Numbers
// too large for a double, nesting deeper than the limit and a NUL byte anywhere (which the
// JSON reader would take as the end of the text) are refused the same way.
// describeJsonValue names a value for an error message by its kind and a bounded prefix.
// dumpJson writes JSON text that is always valid UTF-8: every JSON the system writes goes
// through it, since a string from outside (a stored value, a file name, an event parameter)
// may hold bytes that are not UTF-8, and nlohmann's plain dump() throws on those.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace eng {

struct JsonLimits {
  // Objects and arrays inside each other, counting the outermost as 1. Everything that walks
  // a parsed value (copies, dumps, the loaders) recurses this deep at most.
  int maxDepth = 512;
  // Line number of the text's first line, for text cut from a larger file (one JSON line).
  int firstLine = 1;
  // Refuse an object that gives one key twice, rather than keep the last value: for files
  // that people edit by hand, where the first value is as likely the one meant.
  bool uniqueKeys = false;
};

Result<nlohmann::json> parseJsonText(std::string_view text, std::string_view where, const JsonLimits& limits = {});

// The nesting depth of a parsed value (a scalar is 0, [] and [1] are 1), counted only up to
// `limit` + 1, so the walk stays bounded whatever the value holds.
int jsonDepth(const nlohmann::json& j, int limit);

// "a list [[[[1, ...", "a string \"abc\"", "a number 1e+30": the kind, then at most
// `maxChars` characters of the value as JSON, with "..." when it was cut.
std::string describeJsonValue(const nlohmann::json& j, std::size_t maxChars = 40);

// The compact (indent < 0) or indented text of `j`, each byte that is not part of valid UTF-8
// written as U+FFFD. Never throws.
std::string dumpJson(const nlohmann::json& j, int indent = -1);
std::string dumpJson(const nlohmann::ordered_json& j, int indent = -1);

// Length in bytes of the valid UTF-8 sequence at s[i], or 0 when it is not one (bad lead
// byte, truncated, overlong, surrogate or beyond U+10FFFF).
std::size_t utf8SequenceLength(std::string_view s, std::size_t i);
bool isValidUtf8(std::string_view s);
// `s` with each byte that is not part of valid UTF-8 replaced by U+FFFD.
std::string toValidUtf8(std::string_view s);

// Reads an integer value into [lo, hi]; false for anything else (a float, a bool, out of range).
bool jsonIntegerIn(const nlohmann::json& j, long long lo, long long hi, long long& out);

}  // namespace eng
