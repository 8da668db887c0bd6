/*
 * Fills a map of catalogues from a folder and sends each text to the one in force. Keys are
 * normalised codes, so every lookup by language goes through normalise() first. current_ points
 * into that map and is null for English, and language_, current_ and generation_ change together
 * in setLanguage(). pick() and match() turn the system's locales into a code that setLanguage()
 * accepts.
 */
#include "engine/locale/Localisation.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

#include "engine/core/Log.h"

namespace eng::locale {

namespace {

// "pt-BR", "pt_br" and "PT_BR" are one code: language lower case, region upper case, "_".
std::string normalise(std::string_view code) {
  // "pt-br.UTF-8" gives "pt_BR". Everything after the first separator is upper-cased, so "zh-Hans"
  // becomes "zh_HANS".
  std::string out;
  bool region = false;
  for (char c : code) {
    if (c == '.' || c == '@') break;  // "ru_RU.UTF-8", "de_DE@euro"
    if (c == '-' || c == '_') {
      region = true;
      out += '_';
      continue;
    }
    const auto u = static_cast<unsigned char>(c);
    out += static_cast<char>(region ? std::toupper(u) : std::tolower(u));
  }
  return out;
}

}  // namespace

Localisation& Localisation::of(World& world) {
  if (auto* l = world.service<Localisation>()) return *l;
  return world.addService<Localisation>(std::make_unique<Localisation>());
}

const Localisation* Localisation::find(const World& world) { return world.service<Localisation>(); }

std::vector<std::string> Localisation::loadFolder(const std::string& folder) {
  // The browser build has no PO reader: scripts/web packs the catalogues compiled (.mo).
#ifdef __EMSCRIPTEN__
  constexpr const char* kExtension = ".mo";
  constexpr auto kLoad = &Catalogue::loadCompiled;
#else
  constexpr const char* kExtension = ".po";
  constexpr auto kLoad = &Catalogue::load;
#endif
  std::vector<std::string> problems;
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // With the error code, a folder that cannot be opened gives an empty loop instead of an
  // exception.
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.path().extension() == kExtension) files.push_back(e.path());
  // Directory order is unspecified. Sorting fixes the order of the problems and, when two files
  // declare the same language, makes the later name win in add().
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    auto cat = kLoad(f.string(), problems);
    if (!cat.isOk()) {
      problems.push_back(cat.error());
      continue;
    }
    add(std::move(cat.value()));
  }
  for (const std::string& p : problems) Log::error("catalogue " + p + " (the English text is shown)");
  return problems;
}

void Localisation::add(Catalogue catalogue) {
  const std::string code = normalise(catalogue.language());
  catalogues_.insert_or_assign(code, std::move(catalogue));
  setLanguage(std::string(language_));  // the map may have moved the catalogue in force
}

std::vector<std::string> Localisation::languages() const {
  std::vector<std::string> out{std::string(kSourceLanguage)};
  // A catalogue for "en" may be in the map, and skipping it keeps English from being listed twice.
  for (const auto& [code, cat] : catalogues_)
    if (code != kSourceLanguage) out.push_back(code);
  return out;
}

const Catalogue* Localisation::catalogue(std::string_view language) const {
  auto it = catalogues_.find(normalise(language));
  return it == catalogues_.end() ? nullptr : &it->second;
}

bool Localisation::setLanguage(std::string_view language) {
  const std::string code = normalise(language);
  // English leaves cat null even if an "en" catalogue was added, so its texts are drawn as
  // written.
  const Catalogue* cat = code == kSourceLanguage ? nullptr : catalogue(code);
  const bool known = code == kSourceLanguage || cat;
  const std::string next = known ? code : std::string(kSourceLanguage);
  // Bumped only for a real change: asking for an unknown language while English is in force
  // returns false but leaves cached texts valid.
  if (next != language_ || cat != current_) ++generation_;
  language_ = next;
  current_ = cat;
  return known;
}

// With "de" and "pt_BR" shipped, "de_AT" gives "de", "pt_PT" gives "pt_BR" and "en_GB" gives "en".
// Among several regions of one language the first in languages() order wins.
std::string Localisation::match(std::string_view locale) const {
  const std::string code = normalise(locale);
  if (code.empty()) return {};
  const std::vector<std::string> shipped = languages();
  if (std::find(shipped.begin(), shipped.end(), code) != shipped.end()) return code;
  const std::string lang = code.substr(0, code.find('_'));
  // "pt" or "pt_PT" takes the one Portuguese there is; so does any region of a language.
  for (const std::string& s : shipped)
    if (s == lang || s.substr(0, s.find('_')) == lang) return s;
  return {};
}

// The order of preferred outranks the quality of a match: a language-only match for the first
// locale beats an exact one for the second.
std::string Localisation::pick(const std::vector<std::string>& preferred) const {
  for (const std::string& p : preferred)
    if (std::string m = match(p); !m.empty()) return m;
  return std::string(kSourceLanguage);
}

std::string Localisation::translate(std::string_view english) const {
  return current_ ? current_->translate(english) : std::string(english);
}

std::string translate(const World& world, std::string_view english) {
  const Localisation* l = Localisation::find(world);
  return l ? l->translate(english) : std::string(english);
}

}  // namespace eng::locale
