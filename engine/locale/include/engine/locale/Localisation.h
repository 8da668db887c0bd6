// Localisation: the world's on-screen language. It holds one Catalogue per shipped language
// (read once at start-up from a folder of <language>.po files) and the language in force;
// a Text asks it for what to draw. English is the source language and needs no catalogue.
// Only what is drawn goes through here: logs, stored keys and events keep the English text.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/locale/Catalogue.h"

namespace eng::locale {

// The code every language is known by in catalogues, settings and on the command line.
inline constexpr std::string_view kSourceLanguage = "en";

class Localisation : public WorldService {
 public:
  // The world's service, added on first use (English, no catalogues).
  static Localisation& of(World& world);
  static const Localisation* find(const World& world);

  // Reads every <language>.po in the folder. Each broken entry (or unreadable file) is logged
  // as one error naming the file and the line, and that text stays English. Returns the
  // problems it logged.
  std::vector<std::string> loadFolder(const std::string& folder);
  void add(Catalogue catalogue);

  // The shipped languages: English first, then the catalogues' languages in name order.
  std::vector<std::string> languages() const;
  const Catalogue* catalogue(std::string_view language) const;

  const std::string& language() const { return language_; }
  // Switches what is drawn from the next frame on. A code with no catalogue falls back to
  // English; returns false then.
  bool setLanguage(std::string_view language);
  // The shipped language that best matches a locale such as "pt-BR", "de_AT" or "ja": the
  // whole code first, then its language part. Empty when none does.
  std::string match(std::string_view locale) const;
  // The first of the system's preferred locales (best first) that matches; English when none.
  std::string pick(const std::vector<std::string>& preferred) const;

  // Bumped by every change of language, so a drawn text knows its cached translation is stale.
  std::uint32_t generation() const { return generation_; }
  bool isSource() const { return current_ == nullptr; }
  std::string translate(std::string_view english) const;

 private:
  std::map<std::string, Catalogue, std::less<>> catalogues_;
  std::string language_ = std::string(kSourceLanguage);
  const Catalogue* current_ = nullptr;
  std::uint32_t generation_ = 0;
};

// Marks an English text that code puts on screen, so the catalogue check finds it. The text
// is translated where it is drawn; this returns it unchanged.
constexpr const char* tr(const char* english) { return english; }

// What the world draws for an English text (the text itself in English or without a service).
std::string translate(const World& world, std::string_view english);

}  // namespace eng::locale
