// The shipped catalogues against the shipped texts: every text a player can see (the Text
// and Task texts of the scene files, and every tr("...") in the code) has a translated entry
// in every catalogue, no catalogue keeps an entry nothing shows, every catalogue loads without
// a problem, every character of every translation draws with a real glyph, and each compiled
// as the browser build packs it (msgfmt) draws what the PO file draws.
//
// A failure prints what to paste (missing entries, in PO form) or delete (stale ones), per file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/gfx/FontAtlas.h"
#include "engine/locale/Catalogue.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Utf8.h"

namespace {

namespace fs = std::filesystem;
using eng::locale::Catalogue;

const fs::path kRoot = TIPTOE_SOURCE_DIR;

// The entry a drawn text is looked up by: its numbers are %d, a percent sign is %%.
std::string msgidOf(const std::string& text) {
  if (std::none_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return text;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      while (i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9') ++i;
      out += "%d";
    } else {
      out += text[i] == '%' ? "%%" : std::string(1, text[i]);
    }
  }
  return out;
}

// Texts without a word (digits, "★", "<", "X") draw the same in every language.
bool hasWord(const std::string& text) {
  const std::string plain = eng::ui::stripRichText(text);
  for (std::size_t i = 0; i + 1 < plain.size(); ++i)
    if (std::isalpha(static_cast<unsigned char>(plain[i])) && std::isalpha(static_cast<unsigned char>(plain[i + 1])))
      return true;
  return false;
}

// msgid -> the files it is shown from.
using Shipped = std::map<std::string, std::set<std::string>>;

void sceneTexts(const nlohmann::json& j, const std::string& file, Shipped& out) {
  if (j.is_object()) {
    const auto type = j.find("type");
    const auto fields = j.find("fields");
    if (type != j.end() && type->is_string() && fields != j.end() && fields->is_object()) {
      const char* key = *type == "Text" ? "text" : *type == "Task" ? "task" : nullptr;
      const bool localized = fields->value("localize", true);
      if (key && localized && fields->contains(key) && (*fields)[key].is_string()) {
        const std::string text = (*fields)[key];
        if (hasWord(text)) out[msgidOf(text)].insert(file);
      }
    }
    for (const auto& [k, v] : j.items()) sceneTexts(v, file, out);
  } else if (j.is_array()) {
    for (const auto& v : j) sceneTexts(v, file, out);
  }
}

// Undoes a C++ literal's escapes (the ones a text may hold).
std::string unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      const char c = s[++i];
      out += c == 'n' ? '\n' : c;
    } else {
      out += s[i];
    }
  }
  return out;
}

Shipped shippedTexts() {
  Shipped out;
  for (const auto& e : fs::recursive_directory_iterator(kRoot / "scenes"))
    if (e.path().extension() == ".json") {
      std::ifstream in(e.path());
      const auto j = nlohmann::json::parse(in, nullptr, false);
      if (!j.is_discarded()) sceneTexts(j, fs::relative(e.path(), kRoot).string(), out);
    }
  const std::regex mark(R"re(\btr\("((?:[^"\\]|\\.)*)"\))re");
  for (const char* dir : {"game", "engine", "ads", "app", "sdk"})
    for (const auto& e : fs::recursive_directory_iterator(kRoot / dir)) {
      const auto ext = e.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(e.path());
      std::stringstream ss;
      ss << in.rdbuf();
      const std::string code = ss.str();
      for (auto it = std::sregex_iterator(code.begin(), code.end(), mark); it != std::sregex_iterator(); ++it)
        out[unescape((*it)[1].str())].insert(fs::relative(e.path(), kRoot).string());
    }
  return out;
}

std::vector<fs::path> catalogueFiles() {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(kRoot / "scenes" / "locale"))
    if (e.path().extension() == ".po") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) out += c == '"' ? std::string("\\\"") : c == '\n' ? std::string("\\n") : std::string(1, c);
  return out + "\"";
}

TEST(ShippedCatalogues, CoverEveryShippedTextAndKeepNoStaleEntry) {
  const Shipped shipped = shippedTexts();
  ASSERT_GT(shipped.size(), 50u) << "the texts were not found: is the source tree at " << kRoot << "?";
  const std::vector<fs::path> files = catalogueFiles();
  ASSERT_EQ(files.size(), 8u) << "one catalogue per language, English included";
  std::string report;
  for (const fs::path& f : files) {
    std::vector<std::string> problems;
    auto cat = Catalogue::load(f.string(), problems);
    ASSERT_TRUE(cat.isOk()) << cat.error();
    const bool source = cat->language() == "en";  // the template: every entry, none translated
    std::set<std::string> listed;
    std::string missing, untranslated, stale;
    for (const auto& e : cat->entries()) {
      const bool used = shipped.contains(e.msgid) || (!e.msgidPlural.empty() && shipped.contains(e.msgidPlural));
      if (!used) stale += "  line " + std::to_string(e.line) + ": msgid " + quoted(e.msgid) + "\n";
      if (used && !source && e.forms.empty()) untranslated += "  line " + std::to_string(e.line) + ": " + quoted(e.msgid) + "\n";
      listed.insert(e.msgid);
      if (!e.msgidPlural.empty()) listed.insert(e.msgidPlural);
    }
    for (const auto& [id, from] : shipped)
      if (!listed.contains(id)) {
        missing += "#: ";
        for (const std::string& s : from) missing += s + " ";
        missing += "\n";
        if (id.find('%') != std::string::npos) missing += "#, c-format\n";
        missing += "msgid " + quoted(id) + "\nmsgstr \"\"\n\n";
      }
    const std::string name = fs::relative(f, kRoot).string();
    for (const std::string& p : problems) report += p + "\n";
    if (!missing.empty()) report += name + " lacks these texts; add them" + (source ? "" : ", translated") + ":\n" + missing;
    if (!untranslated.empty()) report += name + " leaves these untranslated:\n" + untranslated;
    if (!stale.empty()) report += name + " has entries nothing shows any more; delete them:\n" + stale;
  }
  EXPECT_TRUE(report.empty()) << report;
}

// The code points of valid UTF-8 (each bad byte is skipped).
std::vector<std::uint32_t> codePoints(const std::string& s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = eng::ui::utf8::sequenceLength(s, i);
    if (n == 0) {
      ++i;
      continue;
    }
    auto b = static_cast<unsigned char>(s[i]);
    std::uint32_t cp = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
    for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

TEST(ShippedCatalogues, EveryCharacterDrawsWithARealGlyph) {
  auto atlas = eng::gfx::FontAtlas::build();
  ASSERT_TRUE(atlas.isOk()) << atlas.error();
  std::string report;
  int checked = 0;
  for (const fs::path& f : catalogueFiles()) {
    std::vector<std::string> problems;
    auto cat = Catalogue::load(f.string(), problems);
    ASSERT_TRUE(cat.isOk()) << cat.error();
    std::set<std::uint32_t> seen;
    for (const auto& e : cat->entries())
      for (const std::string& form : e.forms)
        for (std::uint32_t cp : codePoints(eng::ui::stripRichText(form))) {
          if (cp == ' ' || !seen.insert(cp).second) continue;
          ++checked;
          if (!atlas->has(cp)) {
            std::ostringstream os;
            os << f.filename().string() << ":" << e.line << ": U+" << std::hex << std::uppercase << cp << " in "
               << form << "\n";
            report += os.str();
          }
        }
  }
  EXPECT_GT(checked, 200) << "Cyrillic, accented Latin and Japanese, each character once per file";
  EXPECT_TRUE(report.empty()) << "no font of the chain draws:\n" << report;
}

// The browser build reads the catalogues compiled by msgfmt, with their Plural-Forms headers
// for plural rules: each must draw what the PO file and ICU draw natively.
TEST(ShippedCatalogues, CompiledAsThePagePacksThemDrawTheSame) {
  for (const fs::path& f : catalogueFiles()) {
    const std::string mo = testing::TempDir() + "shipped-" + f.stem().string() + ".mo";
    const std::string command = "msgfmt --check -o '" + mo + "' '" + f.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::string> problems;
    auto po = Catalogue::load(f.string(), problems);
    auto compiled = Catalogue::loadCompiled(mo, problems);
    ASSERT_TRUE(po.isOk()) << po.error();
    ASSERT_TRUE(compiled.isOk()) << compiled.error();
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
    const std::string name = f.filename().string();
    EXPECT_EQ(compiled->language(), po->language()) << name;
    ASSERT_EQ(compiled->plurals().formCount(), po->plurals().formCount()) << name << ": Plural-Forms against ICU";
    for (long long n = 0; n <= 1000; ++n)
      ASSERT_EQ(compiled->plurals().formFor(n), po->plurals().formFor(n)) << name << ": Plural-Forms against ICU at " << n;
    int compared = 0;
    for (const auto& e : po->entries()) {
      if (e.forms.empty()) continue;
      for (long long n : {1, 2, 5, 21}) {
        const std::string drawn = eng::locale::formatCounts(e.msgidPlural.empty() ? e.msgid : e.msgidPlural, {n, n, n});
        EXPECT_EQ(compiled->translate(drawn), po->translate(drawn)) << name << ":" << e.line;
        ++compared;
      }
    }
    if (f.stem() != "en") {
      EXPECT_GT(compared, 400) << name << ": every entry, four counts each";
    }
  }
}

}  // namespace
