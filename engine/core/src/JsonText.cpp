/*
 * Turns JSON text into a value under limits on depth and repeated keys, and holds helpers that
 * describe, print and measure values and check UTF-8. Parsing feeds the library's SAX events to a
 * builder that returns false at the first problem and records what it was. The parse function then
 * words the error and finds its line and column, scanning the text again where the builder knows
 * only that a key was repeated or the nesting went too deep. The printing helpers replace invalid
 * UTF-8, so a message about bad input can itself be printed.
 */
#include "engine/core/JsonText.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace eng {

namespace {

using json = nlohmann::json;

// Line and column (both from 1) of the byte at `offset` (0-based) in `text`.
struct Place {
  long long line = 1, column = 1;
};
// Columns count bytes, not characters, so a two-byte letter moves the column by two.
Place placeOf(std::string_view text, std::size_t offset, int firstLine) {
  Place p{firstLine, 1};
  // An offset past the end, npos from the scans below included, becomes the end of the text.
  if (offset > text.size()) offset = text.size();
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++p.line;
      p.column = 1;
    } else {
      ++p.column;
    }
  }
  return p;
}

// The offset of the bracket that opens level `depth` + 1, outside strings; npos if none.
std::size_t firstTooDeep(std::string_view text, int depth) {
  // Brackets inside strings do not count, so quotes and escapes are tracked. With depth 2, "[[["
  // gives offset 2, the same bracket that the builder's open() refuses.
  int level = 0;
  bool inString = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++level > depth) return i;
    } else if (c == ']' || c == '}') {
      --level;
    }
  }
  return std::string_view::npos;
}

// nlohmann's messages start "[json.exception.parse_error.101] parse error at line 1,
// column 5: "; the place is given our own way, so keep only the reason.
std::string reasonOf(const json::exception& e) {
  std::string s = e.what();
  if (auto close = s.find("] "); s.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
    s.erase(0, close + 2);
  if (s.rfind("parse error", 0) == 0)
    if (auto colon = s.find(": "); colon != std::string::npos) s.erase(0, colon + 2);
  return s;
}

// Builds the value like nlohmann's own DOM parser, but stops at the depth limit and keeps
// the first error with its offset instead of throwing.
class BoundedBuilder final : public nlohmann::json_sax<json> {
 public:
  BoundedBuilder(json& root, int maxDepth, bool uniqueKeys)
      : root_(root), maxDepth_(maxDepth), uniqueKeys_(uniqueKeys) {}

  bool null() override { return put(nullptr) != nullptr; }
  bool boolean(bool v) override { return put(v) != nullptr; }
  bool number_integer(number_integer_t v) override { return put(v) != nullptr; }
  bool number_unsigned(number_unsigned_t v) override { return put(v) != nullptr; }
  bool number_float(number_float_t v, const string_t&) override { return put(v) != nullptr; }
  bool string(string_t& v) override { return put(std::move(v)) != nullptr; }
  bool binary(binary_t& v) override { return put(json::binary(std::move(v))) != nullptr; }
  bool start_object(std::size_t) override { return open(json::object()); }
  bool key(string_t& k) override {
    // Counted before the duplicate test, so on failure the count is the repeated key's own
    // ordinal, which nthKey turns into an offset.
    ++keys;
    if (uniqueKeys_ && stack_.back()->contains(k)) {
      duplicate = true;
      duplicateKey = k;
      return false;
    }
    // Creates the member as null and remembers it for the next put(). When duplicates are allowed
    // this finds the earlier member again, so the last value wins.
    slot_ = &(*stack_.back())[k];
    return true;
  }
  bool end_object() override {
    stack_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override { return open(json::array()); }
  bool end_array() override {
    stack_.pop_back();
    return true;
  }
  bool parse_error(std::size_t position, const std::string& token, const json::exception& e) override {
    // The position counts consumed bytes from 1, so one less is the offset of the last byte read;
    // 0 stays 0.
    errorOffset = position > 0 ? position - 1 : 0;
    if (e.id == 406 && token.size() <= errorOffset) errorOffset = position - token.size();
    // 406: a number the lexer read as infinite; 1e400 is valid JSON, but no double holds it.
    error = e.id == 406 ? "a number too large for a double: " + token : reasonOf(e);
    return false;
  }

  bool tooDeep = false;
  std::size_t keys = 0;      // object keys read so far
  bool duplicate = false;    // a key came twice in one object: this one
  std::string duplicateKey;
  std::string error;
  std::size_t errorOffset = 0;

 private:
  // Stores a finished value or a fresh container where the parse stands: as the root, at the end
  // of the open array, or in the member that key() prepared. Returns its address there, so that
  // open() can fill it in place.
  json* put(json v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    json& top = *stack_.back();
    if (top.is_array()) {
      top.push_back(std::move(v));
      return &top.back();
    }
    *slot_ = std::move(v);
    return slot_;
  }
  bool open(json v) {
    // Tested before storing: with a limit of 2, the third nested bracket is refused.
    if (static_cast<int>(stack_.size()) >= maxDepth_) {
      tooDeep = true;
      return false;
    }
    // The pointers on the stack stay good because only the innermost container grows; an outer
    // array gets its next element after the inner one is popped.
    stack_.push_back(put(std::move(v)));
    return true;
  }

  json& root_;
  int maxDepth_;
  bool uniqueKeys_;
  std::vector<json*> stack_;
  json* slot_ = nullptr;
};

// The offset of the `n`th object key (from 1) in well-formed text: the strings that a ':'
// follows; npos if there are fewer.
std::size_t nthKey(std::string_view text, std::size_t n) {
  // In {"a":1,"a":2} the second key is found at offset 7, its opening quote.
  bool inString = false, escaped = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!inString) {
      if (c == '"') {
        inString = true;
        start = i;
      }
      continue;
    }
    if (escaped) escaped = false;
    else if (c == '\\') escaped = true;
    else if (c == '"') {
      inString = false;
      std::size_t j = i + 1;
      while (j < text.size() && (text[j] == ' ' || text[j] == '\t' || text[j] == '\n' || text[j] == '\r')) ++j;
      // The count drops only for strings followed by a colon, so string values are passed over.
      if (j < text.size() && text[j] == ':' && --n == 0) return start;
    }
  }
  return std::string_view::npos;
}

void describeInto(const json& j, std::string& out, std::size_t budget) {
  // The budget is a stopping point, not an exact length: output may overshoot it, and the caller
  // trims. Each level writes its bracket before going deeper, so the budget also bounds the
  // recursion.
  if (out.size() >= budget) return;
  switch (j.type()) {
    case json::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& e : j) {
        if (out.size() >= budget) return;
        if (!first) out += ",";
        first = false;
        describeInto(e, out, budget);
      }
      out += ']';
      return;
    }
    case json::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [k, v] : j.items()) {
        if (out.size() >= budget) return;
        if (!first) out += ",";
        first = false;
        out += dumpJson(json(k.size() > budget ? k.substr(0, budget) : k));
        out += ":";
        describeInto(v, out, budget);
      }
      out += '}';
      return;
    }
    case json::value_t::string: {
      const auto& s = j.get_ref<const std::string&>();
      // Cutting before the dump avoids escaping a huge string just to discard it. The cut may
      // split a UTF-8 character, which dumpJson replaces rather than throwing.
      out += dumpJson(json(s.size() > budget ? s.substr(0, budget) : s));
      return;
    }
    default: out += j.dump(); return;
  }
}

}  // namespace

Result<json> parseJsonText(std::string_view text, std::string_view where, const JsonLimits& limits) {
  auto failAt = [&](std::size_t offset, const std::string& reason) {
    const Place p = placeOf(text, offset, limits.firstLine);
    return Result<json>::fail(std::string(where) + ": line " + std::to_string(p.line) + ", column " +
                              std::to_string(p.column) + ": " + reason);
  };
  if (auto nul = text.find('\0'); nul != std::string_view::npos)
    return failAt(nul, "a NUL byte, which JSON text never holds");
  json root;
  BoundedBuilder builder(root, limits.maxDepth, limits.uniqueKeys);
  bool ok = false;
  try {
    ok = json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const json::exception& e) {
    // The SAX interface reports its errors through parse_error; this is for anything else.
    builder.error = reasonOf(e);
  }
  if (ok) return root;
  std::size_t offset = builder.errorOffset;
  std::string reason = builder.error;
  // The builder's own stops come first, since they leave the error text empty and the offset at 0.
  if (builder.duplicate) {
    offset = nthKey(text, builder.keys);
    reason = "the key " + json(builder.duplicateKey).dump(-1, ' ', false, json::error_handler_t::replace) +
             " is given twice in one object";
  } else if (builder.tooDeep) {
    offset = firstTooDeep(text, limits.maxDepth);
    reason = "JSON nested deeper than " + std::to_string(limits.maxDepth) + " levels";
  } else if (reason.empty()) {
    // An overlarge number is left without the "malformed" prefix below, because its syntax is
    // valid.
    reason = "unreadable";
  } else if (reason.rfind("a number too large", 0) != 0) {
    reason = "malformed JSON: " + reason;
  }
  return failAt(offset, reason);
}

// A scalar has depth 0, an empty container 1, and [[1]] has 2. The search goes no deeper than the
// limit, so a result of limit + 1 means "too deep", not the true depth: four nested lists with
// limit 2 give 3.
int jsonDepth(const json& j, int limit) {
  if (!j.is_structured() || j.empty()) return j.is_structured() ? 1 : 0;
  if (limit <= 0) return 1;
  int deepest = 0;
  for (const auto& e : j) {
    deepest = std::max(deepest, jsonDepth(e, limit - 1));
    if (deepest >= limit) break;
  }
  return 1 + deepest;
}

std::string describeJsonValue(const json& j, std::size_t maxChars) {
  const char* kind = j.is_null()      ? "null"
                     : j.is_boolean() ? "a boolean"
                     : j.is_number()  ? "a number"
                     : j.is_string()  ? "a string"
                     : j.is_array()   ? "a list"
                     : j.is_binary()  ? "binary data"
                                      : "an object";
  if (j.is_null()) return kind;
  std::string text;
  // One character over the maximum is enough to show that the text must be cut. With a maximum of
  // 10, [1,2,3,4,5,6] becomes "a list [1,2,3,...": the limit covers the value, not the kind before
  // it.
  describeInto(j, text, maxChars + 1);
  if (text.size() > maxChars) text = text.substr(0, maxChars > 3 ? maxChars - 3 : 0) + "...";
  return std::string(kind) + " " + text;
}

// The library's default is to throw on invalid UTF-8; the replace handler writes U+FFFD instead.
std::string dumpJson(const json& j, int indent) { return j.dump(indent, ' ', false, json::error_handler_t::replace); }

std::string dumpJson(const nlohmann::ordered_json& j, int indent) {
  return j.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Returns 0 both at the end of the text and for a malformed sequence, so callers that loop check
// the index first.
std::size_t utf8SequenceLength(std::string_view s, std::size_t i) {
  if (i >= s.size()) return 0;
  auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  const std::uint8_t b0 = byte(i);
  std::size_t n = 0;
  std::uint32_t cp = 0;
  if (b0 < 0x80) return 1;
  if ((b0 & 0xe0) == 0xc0) {
    n = 2;
    cp = b0 & 0x1fu;
  } else if ((b0 & 0xf0) == 0xe0) {
    n = 3;
    cp = b0 & 0x0fu;
  } else if ((b0 & 0xf8) == 0xf0) {
    n = 4;
    cp = b0 & 0x07u;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xc0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (byte(i + k) & 0x3fu);
  }
  static constexpr std::uint32_t kMinForLength[5] = {0, 0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms, surrogates and values beyond Unicode. C0 80 decodes to 0, below the
  // 0x80 that two bytes must reach.
  if (cp < kMinForLength[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
  return n;
}

bool isValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = utf8SequenceLength(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string toValidUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = utf8SequenceLength(s, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";  // U+FFFD, the replacement character
      // Skips a single byte, so a good character after a broken one survives: E2 82 41 becomes two
      // replacement characters and "A".
      ++i;
    } else {
      out.append(s, i, n);
      i += n;
    }
  }
  return out;
}

bool jsonIntegerIn(const json& j, long long lo, long long hi, long long& out) {
  // This must come first, because is_number_integer() is true for unsigned values too, and one
  // above the signed range would not fit the int64 read below.
  if (j.is_number_unsigned()) {
    const auto v = j.get<std::uint64_t>();
    // A negative upper bound is ruled out before the cast, which would turn it into a huge
    // unsigned number.
    if (hi < 0 || v > static_cast<std::uint64_t>(hi)) return false;
    out = static_cast<long long>(v);
    // A value below the lower bound has already been stored here, so the output means something
    // only when the result is true.
    return out >= lo;
  }
  // Floating-point values are refused even when whole, such as 3.0.
  if (!j.is_number_integer()) return false;
  const auto v = j.get<std::int64_t>();
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace eng
