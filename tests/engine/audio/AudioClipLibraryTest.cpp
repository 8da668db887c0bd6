/*
 * Loads clip catalogues from JSON text and checks two promises of eng::AudioClipLibrary. Loading a
 * known clip again updates the object that callers already point to, and a catalogue with one bad
 * entry fails as a whole, with a message that names the entry.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClipLibrary.h"

namespace {

TEST(AudioClipLibrary, CatalogueAddsClipsAndUpdatesKeepHandles) {
  eng::AudioClipLibrary lib;
  // This pointer is held across a load that also adds a second clip, so it has to stay valid while
  // the library grows.
  const eng::AudioClip* door = &lib.add({"door", 0.5f, {}});
  ASSERT_TRUE(lib.loadFromText(R"({"clips": [{"name": "door", "length": 0.8, "file": "audio/door.ogg"},
                                            {"name": "swipe", "length": 0.3}]})",
                               "clips.json"));
  EXPECT_EQ(lib.size(), 2u);
  EXPECT_EQ(lib.find("door"), door) << "updated in place";
  EXPECT_FLOAT_EQ(door->length, 0.8f);
  EXPECT_EQ(door->file, "audio/door.ogg");
  EXPECT_FLOAT_EQ(lib.find("swipe")->length, 0.3f);
  EXPECT_EQ(lib.find("nope"), nullptr);
}

TEST(AudioClipLibrary, BadCataloguesFailWithTheEntryAndAddNothing) {
  struct Case {
    const char* json;
    const char* error;
  };
  // The third case puts a good clips[0] before the bad clips[1]. The size check below still wants
  // 0, so a failing load may not leave earlier entries behind.
  const Case cases[] = {
      {"{", "clips.json: malformed JSON"},
      {R"([])", "clips.json: expected {\"clips\": [...]} at the top level"},
      {R"({"clips": [{"name": "a", "length": 1}, {"length": 1}]})", "clips.json: clips[1]: needs a non-empty \"name\" string"},
      {R"({"clips": [{"name": "a"}]})", "clips.json: clips[0]: needs a \"length\" in seconds, 0 or more"},
      {R"({"clips": [{"name": "a", "length": -1}]})", "clips.json: clips[0]: needs a \"length\" in seconds, 0 or more"},
      {R"({"clips": [{"name": "a", "length": 1, "volume": 1}]})", "clips.json: clips[0]: unknown key \"volume\""},
      {R"({"clips": [{"name": "a", "length": 1, "file": 3}]})", "clips.json: clips[0]: \"file\" must be a string"},
  };
  for (const auto& c : cases) {
    eng::AudioClipLibrary lib;
    auto st = lib.loadFromText(c.json, "clips.json");
    ASSERT_FALSE(st) << c.json;
    EXPECT_EQ(st.error(), c.error);
    EXPECT_EQ(lib.size(), 0u) << c.json;
  }
  eng::AudioClipLibrary lib;
  EXPECT_FALSE(lib.loadFile("/nonexistent/clips.json"));
}

}  // namespace
