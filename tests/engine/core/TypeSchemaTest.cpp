// The registry as the scene format's schema: enumerations by name (numbers still read),
// ranges, read-only fields and the schema that `tiptoe types` prints.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace {

// Loads small scene texts holding one Sentry component and checks how its field declarations steer
// reading, dumping and describing. Sentry's Bind declares named and unnamed enums, ranged numbers
// and a read-only field. The Schema fixture puts the type into the shared registry before a test
// loads anything, since the scene text refers to it by its registered name. From there the tests
// read values back from the component, compare refusal messages, or ask describeTypes for the
// schema as JSON.
enum class Mood { Calm = 0, Alert = 1, Chasing = 5 };
// Has no EnumNames specialization, so its values are read and dumped as numbers: B is 1.
enum class Plain { A, B };

}  // namespace

// Stands outside the unnamed namespace because a specialization must be declared in a namespace
// enclosing its template, and before Sentry so that it is known when Bind takes the mood field.
template <>
struct eng::EnumNames<Mood> {
  // The row order is what the refusal message and the schema's values list show. Chasing is 5 and
  // not 2, which leaves a gap: 5 loads as a stored number while 2 is refused as unlisted.
  static constexpr EnumName<Mood> values[] = {{Mood::Calm, "Calm"}, {Mood::Alert, "Alert"}, {Mood::Chasing, "Chasing"}};
};

namespace {

class Sentry : public eng::Component {
 public:
  Mood mood = Mood::Calm;
  Plain plain = Plain::A;
  float volume = 0.5f;
  std::vector<float> weights;
  double since = -1;  // epoch seconds
  // The schema test expects this initial 3 as the field's default, so change both together.
  int seen = 3;  // computed

  // A range belongs to the field declared just before it, so the order of the chain matters: 0 to
  // 1 limits volume, 0 to 10 limits the items of weights. Moving a range call would limit another
  // field.
  static void Bind(eng::TypeBuilder<Sentry>& t) {
    t.field("mood", &Sentry::mood, "how the sentry feels")
        .field("plain", &Sentry::plain, "an enum without names")
        .field("volume", &Sentry::volume, "linear gain")
        .range(0, 1)
        .field("weights", &Sentry::weights, "one per waypoint")
        .range(0, 10)
        .field("since", &Sentry::since, "epoch seconds")
        .readOnly("seen", &Sentry::seen, "how many it has seen");
  }
};

class Schema : public ::testing::Test {
 protected:
  // The fixture is built anew for each test while the registry instance is shared, so the same
  // name is added repeatedly within one process.
  Schema() { eng::TypeRegistry::instance().add<Sentry>("SchemaSentry", "watches"); }

  // The fields text is spliced in unquoted and must be a whole JSON object, braces included. The
  // name post.json is just a label that error messages start with.
  eng::Result<eng::SceneId> load(const std::string& fields) {
    return world.scenes().loadFromText(
        R"({"objects":[{"name":"Post","components":[{"type":"SchemaSentry","fields":)" + fields + "}]}]}", "post.json");
  }
  // Follows the found pointer without a check, so call it after a load has been asserted to
  // succeed.
  Sentry* sentry() { return world.find("Post")->getComponent<Sentry>(); }
  eng::World world;
};

TEST_F(Schema, EnumsReadByNameOrStoredNumberAndDumpByName) {
  ASSERT_TRUE(load(R"({"mood": "Chasing", "plain": 1})"));
  EXPECT_EQ(sentry()->mood, Mood::Chasing);
  EXPECT_EQ(sentry()->plain, Plain::B);
  auto dump = eng::dumpFields(*sentry());
  EXPECT_EQ(dump["mood"], "Chasing");
  EXPECT_EQ(dump["plain"], 1) << "an enum without names stays a number";

  // A second world keeps the Post of the first load out of the way, so the mood read below can
  // come from this text alone.
  eng::World other;
  ASSERT_TRUE(other.scenes().loadFromText(
      R"({"objects":[{"name":"Post","components":[{"type":"SchemaSentry","fields":{"mood": 5}}]}]})", "old.json"));
  EXPECT_EQ(other.find("Post")->getComponent<Sentry>()->mood, Mood::Chasing) << "stored numbers still load";
}

struct Refused {
  // Becomes the test's name suffix, so it must be unique and made of letters, digits and
  // underscores.
  const char* what;
  const char* fields;
  // A fragment that may stand anywhere in the error; the common start is checked separately.
  const char* expected;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const Refused& c, std::ostream* os) { *os << c.what; }

class RefusedFields : public Schema, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedFields, FailWithTheFileObjectAndField) {
  auto r = load(GetParam().fields);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find(GetParam().expected), std::string::npos) << r.error();
  // Searching backwards from position 0 can match at the very start or not at all, so this is a
  // "starts with" test.
  EXPECT_EQ(r.error().rfind("post.json: object 'Post': SchemaSentry.", 0), 0u) << r.error();
  // The text names an object, yet a refused field must leave the world without it, not half
  // loaded.
  EXPECT_EQ(world.objectCount(), 0u);
}

// The list case has one good item and one bad: 1 lies within 0 to 10, 11 does not, and the message
// names the item's value rather than the whole list.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFields,
    ::testing::Values(
        Refused{"unknown_name", R"({"mood": "Sleepy"})",
                "mood: unknown value \"Sleepy\"; expected one of Calm, Alert, Chasing (or their numbers 0, 1, 5)"},
        Refused{"unlisted_number", R"({"mood": 2})", "mood: unexpected a number 2; expected one of Calm"},
        Refused{"wrong_kind", R"({"mood": true})", "mood: unexpected a boolean true"},
        Refused{"above_range", R"({"volume": 1.5})", "volume: out of range: 1.5 is not within 0 to 1"},
        Refused{"below_range", R"({"volume": -0.25})", "volume: out of range: -0.25 is not within 0 to 1"},
        Refused{"list_item_out_of_range", R"({"weights": [1, 11]})", "weights: out of range: 11 is not within 0 to 10"},
        Refused{"read_only", R"({"seen": 4})", "seen: read-only: the component computes it"}),
    [](const auto& c) { return std::string(c.param.what); });

TEST_F(Schema, EdgesOfARangeAreInside) {
  ASSERT_TRUE(load(R"({"volume": 1, "weights": [0, 10]})"));
  EXPECT_FLOAT_EQ(sentry()->volume, 1);
  EXPECT_EQ(sentry()->weights, (std::vector<float>{0, 10}));
}

TEST_F(Schema, DescribesTypesFieldsDefaultsRangesNamesAndReadOnly) {
  // A registry of its own holds just this one type, so the count below does not depend on what
  // other tests added to the shared instance.
  eng::TypeRegistry registry;
  registry.add<Sentry>("SchemaSentry", "watches");
  auto types = eng::describeTypes(registry)["types"];
  ASSERT_EQ(types.size(), 1u);
  auto& t = types[0];
  EXPECT_EQ(t["name"], "SchemaSentry");
  EXPECT_EQ(t["help"], "watches");
  EXPECT_FALSE(t["abstract"].get<bool>());
  // Walks the fields array for a matching name and returns a copy; a name that is not there gives
  // an empty Json, which then fails the comparisons.
  auto field = [&](const char* n) {
    for (auto& f : t["fields"])
      if (f["name"] == n) return f;
    return eng::Json();
  };
  EXPECT_EQ(field("mood")["type"], "enum");
  EXPECT_EQ(field("mood")["values"], eng::Json::array({"Calm", "Alert", "Chasing"}));
  // The default is written by name as well, taken from the member's initial Mood::Calm.
  EXPECT_EQ(field("mood")["default"], "Calm");
  EXPECT_EQ(field("volume")["min"], 0.0);
  EXPECT_EQ(field("volume")["max"], 1.0);
  EXPECT_FLOAT_EQ(field("volume")["default"].get<float>(), 0.5f);
  EXPECT_EQ(field("volume")["type"], "float");
  EXPECT_EQ(field("weights")["type"], "list<float>");
  EXPECT_EQ(field("since")["type"], "double") << "a double holds what a float cannot; the schema says which";
  EXPECT_EQ(field("seen")["readOnly"], true);
  EXPECT_EQ(field("seen")["default"], 3);
  EXPECT_FALSE(field("plain").contains("values"));
}

}  // namespace
