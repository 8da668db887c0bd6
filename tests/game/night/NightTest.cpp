// The dark house on a floor of its own: a parent seated facing +Z, in the house only at
// night, with the daylight radius of 2.5 m,
// a night of 1.6 m in the dark and 4.5 m toward a lit torch, the sun, two lamps and the
// child's torch.
#include "game/night/Night.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/gfx/RenderEnvironment.h"
#include "engine/render/Light.h"
#include "game/adversaries/Parent.h"
#include "game/core/Data.h"
#include "support/RuleRoom.h"

namespace {

using Tamsel::Night;
using Tamsel::Parent;

class DarkRoom : public test::RuleRoom {
 protected:
  void build(int mode) {
    Tamsel::Data::SetData_Int(Tamsel::Data::Mode, mode);
    load(R"(
      {"name": "Nav", "components": [{"type": "NavMeshSurface"}]},
      {"name": "Floor", "position": [0, -0.1, 0],
       "components": [{"type": "BoxCollider", "fields": {"size": [20, 0.2, 20], "isStatic": true}}]},
      {"name": "Sun", "components": [{"type": "Light", "fields": {"lightType": "Directional"}}]},
      {"name": "LampOn", "components": [{"type": "Light", "fields": {"baked": true}}]},
      {"name": "LampOff", "components": [{"type": "Light", "fields": {"baked": true}}]},
      {"name": "Seat"},
      {"name": "Parent", "layer": 10, "active": false, "components": [
        {"type": "NavMeshAgent"},
        {"type": "Parent", "fields": {"m_NavMeshAgent": "Parent", "currentState": 1, "waypoints": ["Seat"],
           "eyePoint": "Parent/Eye", "playerLayer": 512, "obstacleLayer": 2}}],
       "children": [{"name": "Eye", "position": [0, 0.85, 0]}]},
      {"name": "Dark", "components": [{"type": "Night", "fields": {"modes": ["Night"], "darkViewDistance": 1.6,
         "torchViewDistance": 4.5, "sun": "Sun:Light", "lampsOff": ["LampOff:Light"], "nightOnly": ["Parent"],
         "torch": "Torch:Light"}}]},
      {"name": "Torch", "components": [{"type": "Light", "fields": {"lightType": "Spot", "spotAngle": 50}}]},
      )" + hubJson());
    night = comp<Night>("Dark");
    ASSERT_NE(night, nullptr);
    world.findAny("Kid")->transform().setPosition({0, 0.85f, -9});  // out of sight until placed
    // The parent who comes in at night finds the hub on his start routine's next look.
    seconds(1);
  }
  // The kid `metres` ahead of the parent, `degrees` to the right, at the eye's height.
  bool seenAt(float metres, float degrees) {
    const float rad = degrees * 3.14159265f / 180;
    world.findAny("Kid")->transform().setPosition({metres * std::sin(rad), 0.85f, metres * std::cos(rad)});
    step(2);
    return comp<Parent>("Parent")->detectKid;
  }
  Night* night = nullptr;
};

TEST_F(DarkRoom, AtNightTheSecondParentComesInTheSunAndTheLampsOffGoOutAndTheRestLightTheFloors) {
  build(1);
  EXPECT_TRUE(night->dark());
  EXPECT_TRUE(world.findAny("Parent")->activeSelf());
  EXPECT_FALSE(comp<eng::Light>("Sun")->enabled());
  EXPECT_FALSE(comp<eng::Light>("LampOff")->enabled());
  EXPECT_TRUE(comp<eng::Light>("LampOn")->lit());
  EXPECT_FALSE(comp<eng::Light>("LampOn")->baked) << "a lamp still on shines on the darkened floors";
  auto* env = comp<eng::gfx::RenderEnvironment>("Dark");
  ASSERT_NE(env, nullptr);
  EXPECT_LT(env->bakedLightScale, 1);
}

TEST_F(DarkRoom, ByDayNothingChanges) {
  build(0);
  EXPECT_FALSE(night->dark());
  EXPECT_FALSE(world.findAny("Parent")->activeSelf());
  EXPECT_TRUE(comp<eng::Light>("Sun")->enabled());
  EXPECT_TRUE(comp<eng::Light>("LampOff")->enabled());
  EXPECT_TRUE(comp<eng::Light>("LampOn")->baked);
  EXPECT_EQ(comp<eng::gfx::RenderEnvironment>("Dark"), nullptr);
  night->ToggleTorch();
  EXPECT_FALSE(night->torchLit()) << "no torch by day";
  EXPECT_FLOAT_EQ(Night::SightRadius(2.5f), 2.5f);
}

TEST_F(DarkRoom, SightIsShortInTheDarkAndLongTowardALitTorch) {
  struct Case {
    const char* name;
    bool torch;
    float metres, degrees;
    bool seen;
  };
  const Case cases[] = {
      {"dark, just inside 1.6 m", false, 1.5f, 0, true},
      {"dark, just outside 1.6 m", false, 1.7f, 0, false},
      {"dark, at the daylight radius", false, 2.4f, 0, false},
      {"torch lit, just inside 4.5 m", true, 4.4f, 0, true},
      {"torch lit, just outside 4.5 m", true, 4.6f, 0, false},
      {"torch lit, outside the cone", true, 3, 30, false},
      {"torch lit, inside the cone", true, 3, 20, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build(1);
    if (c.torch) night->ToggleTorch();
    EXPECT_EQ(night->torchLit(), c.torch);
    EXPECT_EQ(seenAt(c.metres, c.degrees), c.seen);
  }
}

}  // namespace
