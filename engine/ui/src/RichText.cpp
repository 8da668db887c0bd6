#include "engine/ui/RichText.h"

#include <charconv>
#include <cstdint>

namespace eng::ui {

namespace {

struct NamedColor {
  const char* name;
  std::uint32_t rgba;
};

// The names the dialogue, HUD and log lines use, with their usual web values.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffffff},   {"black", 0x000000ff},     {"blue", 0x0000ffff},     {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},   {"darkblue", 0x0000a0ff},  {"fuchsia", 0xff00ffff},  {"green", 0x008000ff},
    {"grey", 0x808080ff},   {"gray", 0x808080ff},      {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},   {"navy", 0x000080ff},     {"olive", 0x808000ff},
    {"orange", 0xffa500ff}, {"purple", 0x800080ff},    {"red", 0xff0000ff},      {"silver", 0xc0c0c0ff},
    {"teal", 0x008080ff},   {"white", 0xffffffff},     {"yellow", 0xffff00ff},
};

Color fromRgba(std::uint32_t v) {
  auto byte = [&](int shift) { return static_cast<float>((v >> shift) & 0xffu) / 255.0f; };
  return {byte(24), byte(16), byte(8), byte(0)};
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

std::string_view unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

enum class TagKind { Bold, Italic, Size, Color };

struct OpenTag {
  TagKind kind;
  Color color;
  float size = 0;
};

bool tagKindOf(std::string_view name, TagKind& out) {
  if (equalsIgnoreCase(name, "b")) out = TagKind::Bold;
  else if (equalsIgnoreCase(name, "i")) out = TagKind::Italic;
  else if (equalsIgnoreCase(name, "size")) out = TagKind::Size;
  else if (equalsIgnoreCase(name, "color")) out = TagKind::Color;
  else return false;
  return true;
}

// Reads "name" or "name=value" into an open tag; false when it is not a known, valid one.
bool parseOpenTag(std::string_view body, OpenTag& out) {
  auto eq = body.find('=');
  std::string_view name = body.substr(0, eq);
  if (!tagKindOf(name, out.kind)) return false;
  bool needsValue = out.kind == TagKind::Size || out.kind == TagKind::Color;
  if ((eq != std::string_view::npos) != needsValue) return false;
  if (!needsValue) return true;
  std::string_view value = unquote(body.substr(eq + 1));
  if (out.kind == TagKind::Color) {
    auto c = parseRichTextColor(value);
    if (!c) return false;
    out.color = *c;
    return true;
  }
  float size = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
  if (ec != std::errc() || end != value.data() + value.size() || !(size > 0)) return false;
  out.size = size;
  return true;
}

class Parser {
 public:
  explicit Parser(const TextStyle& base) : base_(base), style_(base) {}

  void text(std::string_view chars) {
    if (chars.empty()) return;
    if (!runs_.empty() && runs_.back().style == style_) runs_.back().text.append(chars);
    else runs_.push_back({std::string(chars), style_});
  }

  // Applies the tag between '<' and '>'; false when it is to be shown as text.
  bool tag(std::string_view body) {
    if (!body.empty() && body.front() == '/') {
      TagKind kind;
      if (!tagKindOf(body.substr(1), kind)) return false;
      for (auto it = open_.rbegin(); it != open_.rend(); ++it)
        if (it->kind == kind) {
          open_.erase(std::next(it).base());
          restyle();
          return true;
        }
      return false;
    }
    OpenTag t{};
    if (!parseOpenTag(body, t)) return false;
    open_.push_back(t);
    restyle();
    return true;
  }

  std::vector<TextRun> finish() { return std::move(runs_); }

 private:
  // Replays the open tags over the base, so a close in the middle of crossed tags is right.
  void restyle() {
    style_ = base_;
    for (auto& t : open_) {
      switch (t.kind) {
        case TagKind::Bold: style_.bold = true; break;
        case TagKind::Italic: style_.italic = true; break;
        case TagKind::Size: style_.size = t.size; break;
        case TagKind::Color: style_.color = t.color; break;
      }
    }
  }

  TextStyle base_, style_;
  std::vector<OpenTag> open_;
  std::vector<TextRun> runs_;
};

}  // namespace

std::optional<Color> parseRichTextColor(std::string_view value) {
  if (!value.empty() && value.front() == '#') {
    std::string_view hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    std::uint32_t v = 0;
    auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
    if (ec != std::errc() || end != hex.data() + hex.size()) return std::nullopt;
    if (hex.size() == 6) v = (v << 8) | 0xffu;
    return fromRgba(v);
  }
  for (auto& n : kNamedColors)
    if (equalsIgnoreCase(value, n.name)) return fromRgba(n.rgba);
  return std::nullopt;
}

std::vector<TextRun> parseRichText(std::string_view s, const TextStyle& base) {
  Parser p(base);
  std::size_t textStart = 0, i = 0;
  while (i < s.size()) {
    if (s[i] != '<') {
      ++i;
      continue;
    }
    // The tag body runs to the next '>', unless another '<' comes first: then this '<' is text.
    std::size_t close = s.find_first_of("<>", i + 1);
    if (close == std::string_view::npos || s[close] == '<') {
      ++i;
      continue;
    }
    // Text before a candidate tag takes the style from before it. Flushing it even when the
    // tag turns out to be text is harmless: runs of one style merge.
    p.text(s.substr(textStart, i - textStart));
    textStart = i;
    if (p.tag(s.substr(i + 1, close - i - 1))) {
      textStart = i = close + 1;
    } else {
      ++i;
    }
  }
  p.text(s.substr(textStart));
  return p.finish();
}

std::string stripRichText(std::string_view markup) {
  std::string out;
  for (auto& r : parseRichText(markup)) out += r.text;
  return out;
}

}  // namespace eng::ui
