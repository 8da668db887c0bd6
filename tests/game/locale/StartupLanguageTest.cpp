// The language a start draws in: the run's own (--lang), else the stored choice, else the
// first of the system's preferred locales with a catalogue, else English.
#include <gtest/gtest.h>

#include "engine/locale/Localisation.h"
#include "game/Boot.h"
#include "game/core/Data.h"
#include "support/GameplayFixture.h"

namespace {

class StartupLanguage : public test::Gameplay {};

TEST_F(StartupLanguage, RunThenStoredThenSystemThenEnglish) {
  struct Case {
    const char* run;
    const char* stored;
    std::vector<std::string> system;
    const char* want;
  } cases[] = {
      {"", "", {}, "en"},
      {"", "", {"zh_CN", "fr_CA", "de"}, "fr"},
      {"", "", {"pt-PT"}, "pt_BR"},
      {"", "ja", {"fr"}, "ja"},
      {"", "klingon", {"tr"}, "tr"},  // a stored code no catalogue serves gives way
      {"ru", "ja", {"fr"}, "ru"},
  };
  for (const Case& c : cases) {
    Tamsel::Data::SetData_String(Tamsel::Data::Language, c.stored);
    Tamsel::BootOptions options;
    options.language = c.run;
    options.preferredLocales = c.system;
    EXPECT_EQ(Tamsel::startupLanguage(world, options), c.want) << c.run << " / " << c.stored;
  }
}

TEST_F(StartupLanguage, BootPutsItInForceAndRefusesACodeWithoutACatalogue) {
  eng::World other;
  EXPECT_TRUE(Tamsel::bootWorld(other, {TIPTOE_SOURCE_DIR "/scenes", nullptr, "de", {}}));
  EXPECT_EQ(eng::locale::Localisation::of(other).language(), "de");
  EXPECT_EQ(eng::locale::translate(other, "Play"), "Spielen");
  eng::World bad;
  auto st = Tamsel::bootWorld(bad, {TIPTOE_SOURCE_DIR "/scenes", nullptr, "xx", {}});
  ASSERT_FALSE(st);
  EXPECT_NE(st.error().find("\"xx\" has no catalogue"), std::string::npos) << st.error();
}

}  // namespace
