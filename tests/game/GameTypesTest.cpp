// Every component type that scene data may use carries a line of help on each field, so
// that `tiptoe types` and the scene reference say what a field takes.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/TypeRegistry.h"
#include "game/GameTypes.h"

namespace {

TEST(GameTypes, EveryFieldAndTypeHasHelp) {
  eng::TypeRegistry registry;  // only what the game registers, not the tests' own types
  Tamsel::registerGameTypes(registry);
  std::string missing;
  for (const eng::TypeDesc* t : registry.all()) {
    if (t->help.empty()) missing += " " + t->name;
    for (auto& f : t->fields)
      if (f.help.empty()) missing += " " + t->name + "." + f.name;
  }
  EXPECT_EQ(missing, "") << "give each a line of help: registry.add<T>(\"Name\", \"help\") and "
                            "t.field(\"name\", &T::member, \"help\")";
}

}  // namespace
