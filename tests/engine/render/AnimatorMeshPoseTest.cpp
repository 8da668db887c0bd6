// AnimatorMeshPose: the figure's mesh follows its animator's raised parameter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/AnimatorMeshPose.h"

namespace {

using eng::Animator;
using eng::MeshRenderer;

// The Animator sits on the figure's root and the posed mesh on a child, as in the game's scenes.
constexpr const char* kFigure = R"({"objects": [{"name": "Parent",
  "components": [{"type": "Animator", "fields": {"parameters": ["Idle", "Walking", "Running", "Attack", "Dead"]}}],
  "children": [{"name": "Body", "components": [
    {"type": "MeshRenderer", "fields": {"mesh": "cylinder"}},
    {"type": "AnimatorMeshPose", "fields": {"fallback": "parent_idle", "poses": [
      {"parameter": "Idle", "mesh": "parent_idle"},
      {"parameter": "Walking", "mesh": "parent_walking"},
      {"parameter": "Running", "mesh": "parent_walking"},
      {"parameter": "Attack", "mesh": "parent_attack"}]}}]}]}]})";

// Loads a scene and reads which mesh the body draws after each frame. load must run before frame,
// because anim and body are null until then; both point into objects the world owns.
class AnimatorMeshPoseTest : public ::testing::Test {
 protected:
  void load(const char* scene) {
    auto id = world.scenes().loadFromText(scene, "figure.json");
    ASSERT_TRUE(id) << id.error();
    anim = world.find("Parent")->getComponent<Animator>();
    body = world.find("Parent/Body")->getComponent<MeshRenderer>();
  }
  // The mesh drawn after one frame.
  std::string frame() {
    // The mesh is read after a whole frame has run, since raising a parameter is not expected to
    // change it on the spot.
    world.runFrames(1, 0.02);
    return body->mesh;
  }

  eng::World world;
  Animator* anim = nullptr;
  MeshRenderer* body = nullptr;
};

TEST_F(AnimatorMeshPoseTest, TheRaisedParameterPicksTheMeshAndNoneRaisedShowsTheFallback) {
  load(kFigure);
  EXPECT_EQ(frame(), "parent_idle") << "nothing raised yet";
  struct Step {
    const char* parameter;
    bool value;
    const char* mesh;
  };
  // The steps build on each other, each starting from the parameters the earlier ones left raised.
  // Running stays up from the fifth step to the end. Dead is then the latest raised and has no
  // pose, so the fallback shows instead of Running's mesh; lowering Dead brings parent_walking
  // back.
  const Step steps[] = {
      {"Walking", true, "parent_walking"},
      {"Attack", true, "parent_attack"},   // the latest raised wins while both are up
      {"Attack", false, "parent_walking"}, // back to the one still raised
      {"Walking", false, "parent_idle"},   // none raised
      {"Running", true, "parent_walking"}, // two parameters may share a pose
      {"Dead", true, "parent_idle"},       // raised, but without a pose
      {"Dead", false, "parent_walking"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.parameter) + (s.value ? " up" : " down"));
    anim->setBool(s.parameter, s.value);
    EXPECT_EQ(frame(), s.mesh);
  }
}

TEST_F(AnimatorMeshPoseTest, WithoutAFallbackTheSceneMeshStaysTheRestPose) {
  load(R"({"objects": [{"name": "Parent",
    "components": [{"type": "Animator", "fields": {"parameters": ["Walking"]}}],
    "children": [{"name": "Body", "components": [
      {"type": "MeshRenderer", "fields": {"mesh": "dog_idle"}},
      {"type": "AnimatorMeshPose", "fields": {"poses": [{"parameter": "Walking", "mesh": "dog_walking"}]}}]}]}]})");
  // Raised before the first frame, so dog_idle is never drawn at first. The component still has to
  // remember it before the pose replaces the mesh, or there would be nothing to return to.
  anim->setBool("Walking", true);
  EXPECT_EQ(frame(), "dog_walking");
  anim->setBool("Walking", false);
  EXPECT_EQ(frame(), "dog_idle");
}

TEST_F(AnimatorMeshPoseTest, AReferencedAnimatorThatDiesHandsBackToTheFiguresOwn) {
  load(kFigure);
  // Stays raised for the whole test, so the figure's own animator asks for parent_attack
  // throughout.
  anim->setBool("Attack", true);
  EXPECT_EQ(frame(), "parent_attack");
  // Someone else's animator, referenced by path, then destroyed.
  auto* pose = world.find("Parent/Body")->getComponent<eng::AnimatorMeshPose>();
  auto* other = world.createObject("Other")->addComponent<Animator>();
  // Added with the value true, so the parameter counts as raised without a setBool.
  other->addParameter("Walking", true);
  pose->animator = other;
  // The referenced animator replaces the figure's own instead of joining it: Attack is still
  // raised there but has no say.
  EXPECT_EQ(frame(), "parent_walking");
  world.destroy(&other->gameObject());
  // A frame in which no time passes lets the destruction go through before the mesh is read again.
  world.runFrames(1, 0);
  EXPECT_EQ(frame(), "parent_attack") << "the weak reference reads as none: the parent's own animator again";
}

TEST_F(AnimatorMeshPoseTest, BadPoseEntriesFailTheLoadWithTheirPlace) {
  struct Case {
    const char* poses;
    const char* error;
  };
  // Each list holds one entry with a single mistake, so the message can only come from that
  // mistake. In the third, parameter and mesh are both valid and the extra key alone must fail the
  // load.
  const Case cases[] = {
      {R"([{"parameter": "Walking"}])", "a pose needs a non-empty \"mesh\" string"},
      {R"([{"parameter": "", "mesh": "m"}])", "a pose needs a non-empty \"parameter\" string"},
      {R"([{"parameter": "Walking", "mesh": "m", "speed": 2}])", "unknown pose key \"speed\""},
      {R"(["parent_walking"])", "expected {\"parameter\": name, \"mesh\": name}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.poses);
    // The list is spliced into an otherwise valid scene. MeshRenderer is given without fields, so
    // the error cannot come from there.
    const std::string scene = std::string(R"({"objects": [{"name": "P", "components": [
      {"type": "MeshRenderer"}, {"type": "AnimatorMeshPose", "fields": {"poses": )") + c.poses + "}}]}]}";
    auto r = world.scenes().loadFromText(scene, "bad.json");
    ASSERT_FALSE(r);
    // The prefix leads to the mistake: file, object, component field and index, which is 0 because
    // there is one entry. Only a part of the message is compared, so wording around it may change.
    EXPECT_NE(r.error().find("bad.json: object 'P': AnimatorMeshPose.poses[0]: "), std::string::npos) << r.error();
    EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
  }
}

}  // namespace
