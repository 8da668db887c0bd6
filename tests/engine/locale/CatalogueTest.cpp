// Catalogues read from small PO files written by each test: what a broken entry reports and
// shows, the plural forms a count takes, and how a drawn text finds its entry.
#include "engine/locale/Catalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/locale/Localisation.h"
#include "engine/locale/PluralRules.h"
#include "engine/ui/Text.h"
#include "support/CaseName.h"

namespace {

using eng::locale::Catalogue;
using eng::locale::Localisation;

// The header takes six lines, the blank one included. The line numbers expected in kBroken count
// from here, so adding or removing a line shifts them all.
const char* kRussianHeader =
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Language: ru\\n\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\"Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
    "n%100>=20) ? 1 : 2);\\n\"\n"
    "\n";  // entries start on line 7

std::string writePo(const std::string& name, const std::string& body) {
  const std::string path = testing::TempDir() + name;
  // The stream is a temporary that closes at the end of this statement, so the file is fully
  // written before its path is handed to the loader.
  std::ofstream(path) << kRussianHeader << body;
  return path;
}

// A broken entry does not fail the load: it adds a line to `problems` and the rest is kept. Only a
// file that cannot be loaded as a whole trips the check here.
Catalogue load(const std::string& path, std::vector<std::string>& problems) {
  auto cat = Catalogue::load(path, problems);
  EXPECT_TRUE(cat.isOk()) << cat.error();
  return std::move(cat.value());
}

const char* kGood =
    "msgid \"Play\"\n"
    "msgstr \"Играть\"\n"
    "\n";

// One faulty entry with the error it must raise. `english` is the text as the game would draw it,
// numbers filled in, not the msgid with its %d.
struct Broken {
  const char* name;
  const char* entry;    // after kGood, so its first line is line 10
  int line;             // the line the error names
  const char* why;      // a piece of the error
  const char* english;  // a drawn text of the entry: it stays English
};

const Broken kBroken[] = {
    {"a number shown as a string", "msgid \"Ads %d\"\nmsgstr \"Реклама %s\"\n", 11, "format specifications", "Ads 3"},
    {"a number left out", "msgid \"Ads %d / %d\"\nmsgstr \"Реклама %d\"\n", 11, "format specifications",
     "Ads 1 / 2"},
    {"two plural forms where Russian takes three",
     "msgid \"%d key\"\nmsgid_plural \"%d keys\"\nmsgstr[0] \"%d ключ\"\nmsgstr[1] \"%d ключа\"\n", 10,
     "has 2 plural forms; ru takes 3", "5 keys"},
    {"a string never closed", "msgid \"Quit\"\nmsgstr \"Выйти\n", 12, "end-of-line within string", "Quit"},
};

class BrokenEntry : public testing::TestWithParam<Broken> {};

TEST_P(BrokenEntry, IsOneErrorNamingFileAndLineAndStaysEnglish) {
  const Broken& c = GetParam();
  // The case's name is part of the file name, so the cases do not overwrite each other's files.
  const std::string path = writePo("broken_" + test::caseName(c.name) + ".po", std::string(kGood) + c.entry);
  std::vector<std::string> problems;
  const Catalogue cat = load(path, problems);
  ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
  // Searching backwards from position 0 can match only at the start, so this checks that the
  // message begins with path, line number and colon.
  EXPECT_EQ(problems[0].rfind(path + ":" + std::to_string(c.line) + ": ", 0), 0u) << problems[0];
  EXPECT_NE(problems[0].find(c.why), std::string::npos) << problems[0];
  // translate() hands back the text it was given when it has no usable entry, so a dropped entry
  // shows as unchanged English.
  EXPECT_EQ(cat.translate(c.english), c.english);
  EXPECT_EQ(cat.translate("Play"), "Играть") << "the rest of the catalogue still loads";
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenEntry, testing::ValuesIn(kBroken),
                         [](const auto& c) { return test::caseName(c.param.name); });

TEST(Catalogue, AFileThatIsNotThereFailsToLoad) {
  std::vector<std::string> problems;
  auto cat = Catalogue::load(testing::TempDir() + "no_such.po", problems);
  // Unlike a broken entry, a missing file fails the load itself, and the error must name the file.
  ASSERT_FALSE(cat.isOk());
  EXPECT_NE(cat.error().find("no_such.po"), std::string::npos);
}

TEST(Catalogue, DrawnTextsFindTheirEntryWithTheirNumbers) {
  // The double space after "Ads" is part of the msgid and must match exactly, as one of the cases
  // below shows.
  const std::string path = writePo("drawn.po",
                                   std::string(kGood) +
                                       "msgid \"Ads  %d / %d\"\nmsgstr \"Реклама  %d / %d\"\n\n"
                                       "msgid \"%d of %d\"\nmsgstr \"%2$d: %1$d\"\n\n"
                                       "msgid \"%d%% done\"\nmsgstr \"готово на %d%%\"\n\n"
                                       "msgid \"%d character at most\"\nmsgid_plural \"%d characters at most\"\n"
                                       "msgstr[0] \"Максимум %d символ\"\nmsgstr[1] \"Максимум %d символа\"\n"
                                       "msgstr[2] \"Максимум %d символов\"\n\n"
                                       "#, fuzzy\nmsgid \"Guess\"\nmsgstr \"Догадка\"\n\n"
                                       "msgid \"Untranslated\"\nmsgstr \"\"\n");
  std::vector<std::string> problems;
  const Catalogue cat = load(path, problems);
  EXPECT_EQ(cat.language(), "ru");
  // A drawn text is matched with its numbers taken out, then they are put back into the
  // translation. "21 characters at most" finds the entry by its plural msgid; 21 ends in 1 but not
  // in 11, so it takes form 0 and shows "Максимум 21 символ". 11 takes form 2, and 3 takes form 1.
  struct Case {
    const char* drawn;
    const char* shown;
  } cases[] = {
      {"Play", "Играть"},
      {"Ads  2 / 5", "Реклама  2 / 5"},
      {"3 of 18", "18: 3"},  // a translation may take the numbers in its own order
      {"40% done", "готово на 40%"},
      {"1 character at most", "Максимум 1 символ"},
      {"21 characters at most", "Максимум 21 символ"},
      {"3 characters at most", "Максимум 3 символа"},
      {"10 characters at most", "Максимум 10 символов"},
      {"11 characters at most", "Максимум 11 символов"},
      {"Guess", "Guess"},  // fuzzy: waiting for review
      {"Untranslated", "Untranslated"},
      {"Ads 2 / 5", "Ads 2 / 5"},  // one space: another text
      {"Player 1", "Player 1"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(cat.translate(c.drawn), c.shown) << c.drawn;
}

TEST(PluralRules, FormsFollowEachLanguage) {
  struct Case {
    const char* language;
    int forms;
    // The form is the index of the msgstr to use. In Russian 21 goes with 1 as form 0, while 111
    // ends in 11 and takes form 2.
    std::vector<std::pair<long long, int>> counts;  // count, form
  } cases[] = {
      {"en", 2, {{0, 1}, {1, 0}, {2, 1}}},
      {"ru", 3, {{1, 0}, {21, 0}, {2, 1}, {4, 1}, {22, 1}, {0, 2}, {5, 2}, {11, 2}, {12, 2}, {111, 2}}},
      {"fr", 2, {{0, 0}, {1, 0}, {2, 1}, {1000000, 1}}},  // a million is French "many": the "other" form
      {"pt_BR", 2, {{0, 0}, {1, 0}, {2, 1}}},
      {"es", 2, {{1, 0}, {0, 1}, {1000000, 1}}},
      {"tr", 2, {{1, 0}, {2, 1}}},
      {"ja", 1, {{0, 0}, {1, 0}, {7, 0}}},
      {"xx", 1, {{1, 0}}},  // not a language ICU knows: one form
  };
  for (const Case& c : cases) {
    // Built from the language code alone, with no Plural-Forms header to go by.
    const eng::locale::PluralRules rules(c.language);
    EXPECT_EQ(rules.formCount(), c.forms) << c.language;
    for (auto [n, form] : c.counts) EXPECT_EQ(rules.formFor(n), form) << c.language << " " << n;
  }
}

TEST(PluralRules, AHeadersExpressionPicksTheForm) {
  struct Case {
    const char* header;
    int forms;
    // In the first header 14 ends in 4 but its last two digits are neither below 10 nor 20 and up,
    // so it falls to form 2, while 22 passes and takes form 1. In the one with n*7-1, a count of 1
    // gives 6 and a count of 0 gives -1; both are out of range and take the last form, 1.
    std::vector<std::pair<long long, int>> counts;  // count, form
  } cases[] = {
      {"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);", 3,
       {{1, 0}, {21, 0}, {11, 2}, {2, 1}, {14, 2}, {22, 1}, {112, 2}, {0, 2}, {5, 2}}},
      {"nplurals=2; plural=(n > 1);", 2, {{0, 0}, {1, 0}, {2, 1}}},
      {"nplurals=2; plural=n != 1;", 2, {{0, 1}, {1, 0}, {-1, 0}}},  // a negative count takes its size's form
      {" nplurals = 1 ;  plural = 0 ; ", 1, {{0, 0}, {5, 0}}},
      {"nplurals=2; plural=n/0 + n%0 + !n;", 2, {{0, 1}, {3, 0}}},  // no crash on a division by zero
      {"nplurals=2; plural=n*7-1;", 2, {{1, 1}, {0, 1}}},           // past the last form: the last form
      {"nplurals=3; plural=n==1 ? 0 : n<=4 && n>=2 ? 1 : 2;", 3, {{1, 0}, {3, 1}, {5, 2}}},
  };
  for (const Case& c : cases) {
    // Starts from English with its two forms, so a count of 3 or 1 afterwards can only have come
    // from the header.
    eng::locale::PluralRules rules("en");
    std::string why;
    ASSERT_TRUE(eng::locale::PluralRules::fromHeader(c.header, rules, why)) << c.header << ": " << why;
    EXPECT_EQ(rules.formCount(), c.forms) << c.header;
    for (auto [n, form] : c.counts) EXPECT_EQ(rules.formFor(n), form) << c.header << " " << n;
  }
}

TEST(PluralRules, AHeaderThatDoesNotParseSaysWhyAndKeepsTheRules) {
  // Each header is paired with a piece of the message it must produce. The form count is limited
  // at both ends: 0 and 7 are refused just as a missing nplurals is.
  const std::pair<const char*, const char*> cases[] = {
      {"plural=(n != 1);", "nplurals"},
      {"nplurals=0; plural=0;", "nplurals"},
      {"nplurals=7; plural=0;", "nplurals"},
      {"nplurals=2;", "no plural expression"},
      {"nplurals=2; plural=(n != 1;", "without ')'"},
      {"nplurals=2; plural=n ? 1;", "without ':'"},
      {"nplurals=2; plural=n x 1;", "unexpected 'x'"},
      {"nplurals=2; plural=n ==;", "ends early"},
  };
  for (auto [header, why] : cases) {
    // Starts from Russian with three forms. Most of these headers announce 2, so a count still at
    // 3 shows that a header failing half way through has changed nothing.
    eng::locale::PluralRules rules("ru");
    std::string got;
    EXPECT_FALSE(eng::locale::PluralRules::fromHeader(header, rules, got)) << header;
    EXPECT_NE(got.find(why), std::string::npos) << header << ": " << got;
    EXPECT_EQ(rules.formCount(), 3) << "the rules it had stay: " << header;
  }
  eng::locale::PluralRules rules("ru");
  std::string got;
  // The brackets balance, so what must stop the parser is their depth of 5000, with an error
  // instead of running out of stack.
  const std::string deep = "nplurals=2; plural=" + std::string(5000, '(') + "n" + std::string(5000, ')') + ";";
  EXPECT_FALSE(eng::locale::PluralRules::fromHeader(deep, rules, got));
  EXPECT_NE(got.find("nested too deep"), std::string::npos) << got;
}

// A compiled catalogue as msgfmt lays it out (little-endian, no hash table): msgid (with
// "\0" and msgid_plural) and msgstr (forms joined by "\0"), the header first.
std::string compiled(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string out;
  // Appends the lowest byte first whatever the machine's own order: 0x950412de goes out as de 12
  // 04 95.
  auto word = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i) & 0xff);
  };
  const auto n = static_cast<std::uint32_t>(entries.size());
  // Seven words make up the 28-byte head: magic number, revision, entry count, offsets of the
  // msgid and msgstr tables, then size and offset of the hash table, empty here. Each table takes
  // 8 bytes an entry, so with two entries they start at 28 and 44 and the strings at 60.
  word(0x950412de), word(0), word(n), word(28), word(28 + 8 * n), word(0), word(28 + 16 * n);
  std::string strings;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ids, strs;
  const std::uint32_t base = 28 + 16 * n;
  // Notes a string's length and its place in the file, then stores it with a closing zero byte
  // that the length leaves out. With two entries, the empty msgid is length 0 at 60 and "Play" is
  // length 4 at 61. Zero bytes between plural forms are inside the string and do count.
  auto put = [&](const std::string& s, auto& table) {
    table.emplace_back(static_cast<std::uint32_t>(s.size()), base + static_cast<std::uint32_t>(strings.size()));
    strings += s + '\0';
  };
  for (const auto& e : entries) put(e.first, ids);
  for (const auto& e : entries) put(e.second, strs);
  // The order written here, msgid table, msgstr table, then strings, must agree with the offsets
  // in the head.
  for (auto [len, at] : ids) word(len), word(at);
  for (auto [len, at] : strs) word(len), word(at);
  return out + strings;
}

std::string writeFile(const std::string& name, const std::string& bytes) {
  const std::string path = testing::TempDir() + name;
  // Binary mode keeps line breaks from being turned into two bytes on Windows, which would move
  // every string away from its recorded offset.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// This is the translation of the empty msgid. Its line breaks are real ones, since a compiled file
// holds the text with escapes already resolved.
const char* kCompiledHeader =
    "Language: ru\nPlural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && "
    "(n%100<10 || n%100>=20) ? 1 : 2);\n";

TEST(CompiledCatalogue, TranslatesWholeTextsNumbersAndPluralsByItsHeader) {
  std::vector<std::string> problems;
  // Plural entries are joined as std::string with a separate '\0', because a zero byte inside a
  // plain literal would end the string when it is converted.
  auto cat = Catalogue::loadCompiled(writeFile("compiled.mo", compiled({
      {"", kCompiledHeader},
      {"Play", "Играть"},
      {"Ads  %d / %d", "Реклама  %d / %d"},
      {std::string("%d key") + '\0' + "%d keys", std::string("%d ключ") + '\0' + "%d ключа" + '\0' + "%d ключей"},
      {std::string("%d door") + '\0' + "%d doors", std::string("%d дверь") + '\0' + "%d двери"},  // 2 of 3 forms
  })), problems);
  ASSERT_TRUE(cat.isOk()) << cat.error();
  EXPECT_EQ(cat.value().language(), "ru");
  EXPECT_EQ(cat.value().translate("Play"), "Играть");
  EXPECT_EQ(cat.value().translate("Ads  2 / 5"), "Реклама  2 / 5");
  EXPECT_EQ(cat.value().translate("21 keys"), "21 ключ");
  EXPECT_EQ(cat.value().translate("3 keys"), "3 ключа");
  EXPECT_EQ(cat.value().translate("11 keys"), "11 ключей");
  // The entry has two of the three forms the header calls for, so it is dropped whole: even a
  // count whose form is present would stay English.
  EXPECT_EQ(cat.value().translate("5 doors"), "5 doors");
  ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
  EXPECT_NE(problems[0].find("\"%d door\" has 2 plural forms; ru takes 3"), std::string::npos) << problems[0];
}

TEST(CompiledCatalogue, AFileThatIsNotOneFailsWithWhy) {
  const std::string good = compiled({{"", kCompiledHeader}, {"Play", "Играть"}});
  std::string swappedMagic = good;
  std::swap(swappedMagic[0], swappedMagic[3]);
  // The reader must now take every number as big-endian, so the count of 2, stored as 02 00 00 00,
  // reads as 33554432 and the tables run off the file.
  std::swap(swappedMagic[1], swappedMagic[2]);  // big-endian magic on little-endian tables
  std::string pastTheEnd = good;
  // Byte 8 is the lowest byte of the entry count. For 127 entries the tables alone would need 28 +
  // 16 * 127 = 2060 bytes, far more than the file has.
  pastTheEnd[8] = '\x7f';  // 127 strings in a file that holds two
  // The two shortened files fail at different points: 12 bytes do not even hold the 28-byte head,
  // while cutting the last 3 leaves the tables whole and the last translation short.
  const std::pair<std::string, const char*> cases[] = {
      {"msgid \"Play\"\nmsgstr \"Играть\"\n", "no magic number"},
      {good.substr(0, 12), "too short"},
      {good.substr(0, good.size() - 3), "past the end"},
      {pastTheEnd, "past the end"},
      {swappedMagic, "past the end"},
  };
  for (const auto& [bytes, why] : cases) {
    std::vector<std::string> problems;
    const std::string path = writeFile("notcompiled.mo", bytes);
    auto cat = Catalogue::loadCompiled(path, problems);
    ASSERT_FALSE(cat.isOk()) << why;
    EXPECT_EQ(cat.error().rfind(path + ": not a compiled catalogue (", 0), 0u) << cat.error();
    EXPECT_NE(cat.error().find(why), std::string::npos) << cat.error();
  }
  std::vector<std::string> problems;
  EXPECT_FALSE(Catalogue::loadCompiled(testing::TempDir() + "none.mo", problems).isOk());
}

TEST(FormatCounts, FillsNumbersInOrderOrByPosition) {
  // Plain %d takes the numbers in turn; a form such as %2$d picks by position, counted from 1.
  EXPECT_EQ(eng::locale::formatCounts("Ads  %d / %d", {2, 5}), "Ads  2 / 5");
  EXPECT_EQ(eng::locale::formatCounts("%2$d / %1$d", {2, 5}), "5 / 2");
  EXPECT_EQ(eng::locale::formatCounts("100%%", {}), "100%");
  EXPECT_EQ(eng::locale::formatCounts("%d and %d", {7}), "7 and ") << "a missing number draws nothing";
  EXPECT_EQ(eng::locale::formatCounts("50%", {}), "50%") << "a lone % at the end stays";
}

class Languages : public testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::string> problems;
    // The tests call of(world) again and expect the catalogues added here, so it has to give the
    // same object for the same world.
    Localisation& l = Localisation::of(world);
    // Each language translates "Play" with its own code at the end, so a shown text tells which
    // catalogue it came from.
    for (const char* code : {"ru", "pt_BR", "de"}) {
      const std::string path = testing::TempDir() + "lang_" + code + ".po";
      std::ofstream(path) << "msgid \"\"\nmsgstr \"\"\n\"Language: " << code
                          << "\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\nmsgid \"Play\"\nmsgstr \"Play-" << code
                          << "\"\n";
      auto cat = Catalogue::load(path, problems);
      ASSERT_TRUE(cat.isOk());
      l.add(std::move(cat.value()));
    }
    ASSERT_TRUE(problems.empty());
  }
  eng::World world;
};

TEST_F(Languages, SystemLocalesMatchTheShippedLanguages) {
  const Localisation& l = Localisation::of(world);
  // English is listed first although no catalogue was added for it; the others come sorted, not in
  // the order they were added.
  EXPECT_EQ(l.languages(), (std::vector<std::string>{"en", "de", "pt_BR", "ru"}));
  struct Case {
    const char* locale;
    const char* language;
  } cases[] = {{"ru", "ru"},        {"ru-RU", "ru"}, {"ru_RU.UTF-8", "ru"}, {"pt-BR", "pt_BR"}, {"pt_PT", "pt_BR"},
               {"pt", "pt_BR"},     {"de_AT", "de"}, {"DE", "de"},           {"en_GB", "en"},    {"zh_CN", ""},
               {"", ""},            {"C", ""}};
  // Letter case, '-' or '_' and a charset suffix make no difference. A region with no catalogue
  // settles for another of the same language, as pt_PT does for pt_BR; with no language in common
  // the answer is empty.
  for (const Case& c : cases) EXPECT_EQ(l.match(c.locale), c.language) << c.locale;
  EXPECT_EQ(l.pick({"zh_CN", "de_CH", "ru"}), "de") << "the first preferred one there is a catalogue for";
  // Where match() answers with an empty string, pick() falls back to English, so its caller has a
  // language to use even for an empty list.
  EXPECT_EQ(l.pick({"zh_CN"}), "en");
  EXPECT_EQ(l.pick({}), "en");
}

TEST_F(Languages, TextsChangeLanguageAtOnceExceptTheOnesNeverTranslated) {
  Localisation& l = Localisation::of(world);
  auto* label = world.createObject("Label")->addComponent<eng::ui::Text>();
  auto* name = world.createObject("Name")->addComponent<eng::ui::Text>();
  label->text = name->text = "Play";
  name->localize = false;
  EXPECT_EQ(label->shownText(), "Play");
  // The labels are not touched after the switch: shownText() must follow the current language by
  // itself.
  ASSERT_TRUE(l.setLanguage("ru"));
  EXPECT_EQ(label->shownText(), "Play-ru");
  EXPECT_EQ(label->displayText(), "Play-ru");
  EXPECT_EQ(label->runs().at(0).text, "Play-ru") << "what is drawn";
  EXPECT_EQ(label->text, "Play") << "the text itself stays English";
  EXPECT_EQ(name->shownText(), "Play");
  l.setLanguage("de");
  EXPECT_EQ(label->shownText(), "Play-de");
  label->text = "Quit";
  EXPECT_EQ(label->shownText(), "Quit") << "no entry: drawn as it is";
  // An unknown language is refused and also resets to English; it does not leave German in place.
  EXPECT_FALSE(l.setLanguage("xx"));
  EXPECT_EQ(l.language(), "en");
  label->text = "Play";
  EXPECT_EQ(label->shownText(), "Play");
}

}  // namespace
