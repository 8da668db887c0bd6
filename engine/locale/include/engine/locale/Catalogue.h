// Catalogue: one language's translations of the on-screen texts, read from a gettext PO file
// (msgid is the English text as the game draws it; msgstr is what a player of that language
// reads). An entry with a count has msgid_plural and one msgstr[n] per plural form of the
// language (PluralRules). A number in a drawn text stands for a %d in its entry, so
// "Ads  2 / 5" is the entry "Ads  %d / %d".
//
// Loading never fails on a broken entry: the entry is left out (its text stays English) and
// the problem is reported as one line naming the file and the line.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Result.h"
#include "engine/locale/PluralRules.h"

namespace eng::locale {

struct CatalogueEntry {
  std::string msgid;
  std::string msgidPlural;         // empty for an entry without a count
  std::vector<std::string> forms;  // msgstr, or msgstr[0..n-1]; empty when untranslated
  int line = 0;                    // the msgid's line in the file, from 1
};

class Catalogue {
 public:
  // Reads a PO file. The language is the header's "Language" field, else the file's stem
  // ("ru.po" is "ru"). Fails only when the file cannot be read at all; each broken entry
  // appends "path:line: why" to problems and is left out.
  static Result<Catalogue> load(const std::string& path, std::vector<std::string>& problems);
  // Reads a compiled catalogue (msgfmt's .mo), for a build without the PO reader (the browser:
  // scripts/web compiles the PO files as it packs them, and msgfmt has checked their formats).
  // Its plural forms follow its Plural-Forms header. Entries carry no line (0). Fails when the
  // file cannot be read or is not a compiled catalogue; a broken entry appends "path: why".
  static Result<Catalogue> loadCompiled(const std::string& path, std::vector<std::string>& problems);

  // Moved, never copied: the index points into the entries.
  Catalogue(Catalogue&&) = default;
  Catalogue& operator=(Catalogue&&) = default;
  Catalogue(const Catalogue&) = delete;
  Catalogue& operator=(const Catalogue&) = delete;

  const std::string& language() const { return language_; }
  const std::string& path() const { return path_; }
  const PluralRules& plurals() const { return plurals_; }
  // Every entry of the file that loaded, in file order, translated or not.
  const std::vector<CatalogueEntry>& entries() const { return entries_; }

  // The translation of a drawn English text, or the text itself when the catalogue has none.
  // A text without an entry of its own is tried as a pattern, its numbers as %d arguments;
  // the first number picks the plural form.
  std::string translate(std::string_view english) const;

 private:
  explicit Catalogue(std::string language) : plurals_(language), language_(std::move(language)) {}
  void index();

  PluralRules plurals_;
  std::string language_;
  std::string path_;
  std::vector<CatalogueEntry> entries_;
  std::unordered_map<std::string_view, const CatalogueEntry*> byMsgid_;  // msgid and msgid_plural
};

// Fills a printf-style string's %d and %N$d with numbers, and %% with a percent sign.
std::string formatCounts(std::string_view format, const std::vector<long long>& counts);

}  // namespace eng::locale
