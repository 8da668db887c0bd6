// The blob shadow lies on what is under its owner (the floor, else a table in between), keeps
// its size whatever the owner's scale, and hides when the owner is too high above anything
// (an item in the hand) or inactive.
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "game/shadows/BlobShadow.h"
#include "support/GameplayFixture.h"

namespace {

constexpr const char* kScene = R"({"objects": [
  {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "fields": {"size": [20, 0.2, 20], "isStatic": true}}]},
  {"name": "Table", "layer": 1, "position": [3, 0.35, 0], "components": [{"type": "BoxCollider", "fields": {"size": [1, 0.7, 1], "isStatic": true}}]},
  {"name": "Meat", "layer": 8, "position": [0, 0.3, 0], "scale": [0.22, 0.12, 0.16], "components": [
    {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
    {"type": "BlobShadow", "fields": {"radius": 0.15, "maxDrop": 0.9}}]}
]})";

class Shadow : public test::Gameplay {
 protected:
  eng::GameObject* meat() { return obj("Meat"); }
  eng::GameObject* disc() { return meat()->getComponent<Tamsel::BlobShadow>()->disc(); }
  void put(eng::Vector3 p) {
    meat()->transform().setPosition(p);
    step(1);
  }
};

TEST_F(Shadow, LiesOnWhatIsUnderItsOwnerAndHidesWhenTooHighOrInactive) {
  loadText(kScene);
  ASSERT_NE(disc(), nullptr);
  auto* sprite = disc()->getComponent<eng::SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  EXPECT_FALSE(sprite->sprite.empty());
  EXPECT_EQ(disc()->transform().parent(), nullptr) << "its own object: the owner's scale does not stretch it";
  EXPECT_NEAR(disc()->transform().lossyScale().x, 0.3f, 1e-4f);

  struct Case {
    const char* where;
    eng::Vector3 at;
    bool shown;
    float y;  // the surface under it
  };
  for (const Case& c : {Case{"over the floor", {0, 0.3f, 0}, true, 0.0f}, Case{"on the table", {3, 0.76f, 0}, true, 0.7f},
                        Case{"held high over the floor", {0, 1.2f, 0}, false, 0}, Case{"back down", {1, 0.06f, 1}, true, 0}}) {
    SCOPED_TRACE(c.where);
    put(c.at);
    ASSERT_EQ(disc()->activeSelf(), c.shown);
    if (!c.shown) continue;
    const eng::Vector3 p = disc()->transform().position();
    EXPECT_NEAR(p.x, c.at.x, 1e-4f);
    EXPECT_NEAR(p.z, c.at.z, 1e-4f);
    EXPECT_NEAR(p.y, c.y + 0.01f, 1e-3f) << "just over the surface";
  }
  meat()->setActive(false);
  step(1);
  EXPECT_FALSE(disc()->activeSelf());
  meat()->setActive(true);
  step(1);
  EXPECT_TRUE(disc()->activeSelf());
}

}  // namespace
