// Catalogues read from small PO files written by each test: what a broken entry reports and
// shows, the plural forms a count takes, and how a drawn text finds its entry.
#include "engine/locale/Catalogue.h"

#include <gtest/gtest.h>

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
  std::ofstream(path) << kRussianHeader << body;
  return path;
}

Catalogue load(const std::string& path, std::vector<std::string>& problems) {
  auto cat = Catalogue::load(path, problems);
  EXPECT_TRUE(cat.isOk()) << cat.error();
  return std::move(cat.value());
}

const char* kGood =
    "msgid \"Play\"\n"
    "msgstr \"Играть\"\n"
    "\n";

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
  const std::string path = writePo("broken_" + test::caseName(c.name) + ".po", std::string(kGood) + c.entry);
  std::vector<std::string> problems;
  const Catalogue cat = load(path, problems);
  ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
  EXPECT_EQ(problems[0].rfind(path + ":" + std::to_string(c.line) + ": ", 0), 0u) << problems[0];
  EXPECT_NE(problems[0].find(c.why), std::string::npos) << problems[0];
  EXPECT_EQ(cat.translate(c.english), c.english);
  EXPECT_EQ(cat.translate("Play"), "Играть") << "the rest of the catalogue still loads";
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenEntry, testing::ValuesIn(kBroken),
                         [](const auto& c) { return test::caseName(c.param.name); });

TEST(Catalogue, AFileThatIsNotThereFailsToLoad) {
  std::vector<std::string> problems;
  auto cat = Catalogue::load(testing::TempDir() + "no_such.po", problems);
  ASSERT_FALSE(cat.isOk());
  EXPECT_NE(cat.error().find("no_such.po"), std::string::npos);
}

TEST(Catalogue, DrawnTextsFindTheirEntryWithTheirNumbers) {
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
    const eng::locale::PluralRules rules(c.language);
    EXPECT_EQ(rules.formCount(), c.forms) << c.language;
    for (auto [n, form] : c.counts) EXPECT_EQ(rules.formFor(n), form) << c.language << " " << n;
  }
}

TEST(FormatCounts, FillsNumbersInOrderOrByPosition) {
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
    Localisation& l = Localisation::of(world);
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
  EXPECT_EQ(l.languages(), (std::vector<std::string>{"en", "de", "pt_BR", "ru"}));
  struct Case {
    const char* locale;
    const char* language;
  } cases[] = {{"ru", "ru"},        {"ru-RU", "ru"}, {"ru_RU.UTF-8", "ru"}, {"pt-BR", "pt_BR"}, {"pt_PT", "pt_BR"},
               {"pt", "pt_BR"},     {"de_AT", "de"}, {"DE", "de"},           {"en_GB", "en"},    {"zh_CN", ""},
               {"", ""},            {"C", ""}};
  for (const Case& c : cases) EXPECT_EQ(l.match(c.locale), c.language) << c.locale;
  EXPECT_EQ(l.pick({"zh_CN", "de_CH", "ru"}), "de") << "the first preferred one there is a catalogue for";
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
  EXPECT_FALSE(l.setLanguage("xx"));
  EXPECT_EQ(l.language(), "en");
  label->text = "Play";
  EXPECT_EQ(label->shownText(), "Play");
}

}  // namespace
