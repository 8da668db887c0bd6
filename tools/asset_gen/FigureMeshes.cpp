// The parent and the dog as jointed low-poly figures, one mesh per pose. Angles are degrees;
// a limb's "swing" takes it forward (+Z), a knee's "bend" folds the lower leg back.
#include "Models.h"

namespace assetgen {
namespace {

// Turns about X so that a part hanging down (-Y) swings forward by `deg`.
Vector3 swing(float deg) { return {-deg, 0, 0}; }

struct HumanPose {
  float drop = 0;      // hips lowered, metres (sitting, lunging)
  float lean = 0;      // torso tipped forward
  float head = 0;      // head tipped forward (looks down)
  float hip[2] = {0, 0}, knee[2] = {0, 0};                      // left, right
  float shoulder[2] = {0, 0}, elbow[2] = {10, 10}, spread[2] = {6, 6};  // spread: arm out sideways
};

Mesh human(const std::string& name, const HumanPose& p) {
  Mesh m(name);
  const Pose root = at({0, 0.95f - p.drop, 0});
  for (int side = 0; side < 2; ++side) {
    const float sx = side == 0 ? -1.0f : 1.0f;
    const Pose hip = root * at({0.1f * sx, 0, 0}, swing(p.hip[side]));
    m.box("thigh", "trousers", hip * at({0, -0.225f, 0}), {0.15f, 0.47f, 0.16f});
    const Pose knee = hip * at({0, -0.45f, 0}, swing(-p.knee[side]));
    m.box("shin", "trousers", knee * at({0, -0.22f, 0}), {0.12f, 0.44f, 0.13f});
    m.box("foot", "shoes", knee * at({0, -0.465f, 0.05f}), {0.11f, 0.07f, 0.25f});
  }
  const Pose torso = root * at({}, {p.lean, 0, 0});
  m.box("pelvis", "trousers", torso * at({0, 0.06f, 0}), {0.36f, 0.2f, 0.21f});
  m.box("chest", "shirt", torso * at({0, 0.38f, 0}), {0.42f, 0.48f, 0.23f});
  m.cylinder("neck", "skin", torso * at({0, 0.62f, 0}), 0.05f, 0.1f, 8);
  const Pose head = torso * at({0, 0.71f, 0}, {p.head, 0, 0});
  m.box("head", "skin", head * at({0, 0.12f, 0}), {0.2f, 0.24f, 0.22f});
  m.box("hair", "hair", head * at({0, 0.25f, -0.01f}), {0.215f, 0.06f, 0.235f});
  m.box("hair_back", "hair", head * at({0, 0.17f, -0.1f}), {0.215f, 0.14f, 0.04f});
  m.box("nose", "skin", head * at({0, 0.1f, 0.12f}), {0.035f, 0.05f, 0.03f});
  for (float x : {-0.05f, 0.05f}) m.box("eye", "black", head * at({x, 0.14f, 0.111f}), {0.03f, 0.02f, 0.004f});
  for (int side = 0; side < 2; ++side) {
    const float sx = side == 0 ? -1.0f : 1.0f;
    const Pose shoulder = torso * at({0.26f * sx, 0.58f, 0}, {-p.shoulder[side], 0, p.spread[side] * sx});
    m.box("upper_arm", "shirt", shoulder * at({0, -0.15f, 0}), {0.1f, 0.32f, 0.11f});
    const Pose elbow = shoulder * at({0, -0.3f, 0}, swing(p.elbow[side]));
    m.box("forearm", "skin", elbow * at({0, -0.13f, 0}), {0.085f, 0.26f, 0.085f});
    m.box("hand", "skin", elbow * at({0, -0.3f, 0}), {0.08f, 0.1f, 0.04f});
  }
  m.ground();  // the lowest foot on the floor, whatever the pose
  return m;
}

struct DogPose {
  float drop = 0;        // body lowered, metres
  float pitch = 0;       // body tipped nose-down
  float neck = 45;       // neck raised above the back's line
  float head = 10;       // head tipped nose-down, against the body
  float jaw = 4;         // mouth open
  float tail = 45;       // tail raised above the back's line
  float ears = 0;        // ears laid back
  float frontHip = 0, frontKnee = 0, backHip = 0, backKnee = 0;
};

Mesh dog(const std::string& name, const DogPose& p) {
  Mesh m(name);
  const Pose body = at({0, 0.45f - p.drop, 0}, {p.pitch, 0, 0});
  m.box("torso", "fur", body, {0.28f, 0.25f, 0.62f});
  m.box("chest", "fur", body * at({0, 0.01f, 0.22f}), {0.3f, 0.29f, 0.22f});
  for (int i = 0; i < 4; ++i) {
    const bool front = i < 2;
    const float sx = i % 2 == 0 ? -1.0f : 1.0f;
    const Pose hip = body * at({0.09f * sx, -0.08f, front ? 0.23f : -0.23f}, swing(front ? p.frontHip : p.backHip));
    m.box("upper_leg", "fur", hip * at({0, -0.09f, 0}), {0.08f, 0.2f, 0.1f});
    const Pose knee = hip * at({0, -0.18f, 0}, swing(-(front ? p.frontKnee : p.backKnee)));
    m.box("lower_leg", "fur", knee * at({0, -0.075f, 0}), {0.065f, 0.16f, 0.07f});
    m.box("paw", "fur_dark", knee * at({0, -0.16f, 0.02f}), {0.08f, 0.04f, 0.1f});
  }
  // The neck leans forward from upright by 90 - neck.
  const Pose neck = body * at({0, 0.08f, 0.3f}, {90 - p.neck, 0, 0});
  m.box("neck", "fur", neck * at({0, 0.07f, 0}), {0.13f, 0.17f, 0.14f});
  const Pose head = Pose{neck.apply({0, 0.15f, 0}), body.rotation * Quaternion::euler(p.head, 0, 0)};
  m.box("skull", "fur", head * at({0, 0.03f, 0.02f}), {0.18f, 0.16f, 0.18f});
  m.box("muzzle", "fur", head * at({0, 0, 0.16f}), {0.1f, 0.065f, 0.13f});
  m.box("nose", "nose", head * at({0, 0.02f, 0.235f}), {0.05f, 0.04f, 0.03f});
  const Pose jaw = head * at({0, -0.035f, 0.1f}, {p.jaw, 0, 0});
  m.box("jaw", "fur", jaw * at({0, -0.01f, 0.06f}), {0.09f, 0.03f, 0.12f});
  m.box("tongue", "tongue", jaw * at({0, 0.008f, 0.055f}), {0.05f, 0.008f, 0.09f});
  if (p.jaw > 20)
    for (float x : {-0.035f, 0.035f}) m.box("fang", "teeth", head * at({x, -0.045f, 0.2f}), {0.012f, 0.03f, 0.012f});
  for (float x : {-0.05f, 0.05f}) m.box("eye", "black", head * at({x, 0.065f, 0.112f}), {0.025f, 0.02f, 0.004f});
  for (float sx : {-1.0f, 1.0f})
    m.box("ear", "fur_dark", head * at({0.075f * sx, 0.11f, -0.03f}, {-p.ears, 0, -15 * sx}) * at({0, 0.03f, 0}),
          {0.05f, 0.09f, 0.025f});
  const Pose tail = body * at({0, 0.08f, -0.31f}, {p.tail - 90, 0, 0});
  m.box("tail", "fur_dark", tail * at({0, 0.11f, 0}), {0.04f, 0.22f, 0.04f});
  m.ground();
  return m;
}

}  // namespace

std::vector<Mesh> figureMeshes() {
  HumanPose idle;
  HumanPose walking;
  walking.lean = 4;
  walking.hip[0] = 25, walking.hip[1] = -20;
  walking.knee[0] = 5, walking.knee[1] = 25;
  walking.shoulder[0] = -20, walking.shoulder[1] = 20;
  walking.elbow[0] = walking.elbow[1] = 20;
  HumanPose sitting;  // on a seat 0.45 m high, hands on the lap
  sitting.drop = 0.43f;
  sitting.lean = -5;
  sitting.hip[0] = sitting.hip[1] = 90;
  sitting.knee[0] = sitting.knee[1] = 90;
  sitting.shoulder[0] = sitting.shoulder[1] = 15;
  sitting.elbow[0] = sitting.elbow[1] = 60;
  HumanPose attack;  // lunging to grab, arms out in front
  attack.drop = 0.08f;
  attack.lean = 25;
  attack.head = -15;
  attack.hip[0] = 35, attack.hip[1] = -25;
  attack.knee[0] = 35, attack.knee[1] = 10;
  attack.shoulder[0] = attack.shoulder[1] = 85;
  attack.elbow[0] = attack.elbow[1] = 15;
  attack.spread[0] = attack.spread[1] = 10;

  DogPose dogIdle;
  DogPose dogAttack;  // crouched to spring, teeth bared, ears back
  dogAttack.drop = 0.05f;
  dogAttack.pitch = 8;
  dogAttack.neck = 15;
  dogAttack.head = -5;
  dogAttack.jaw = 35;
  dogAttack.tail = 10;
  dogAttack.ears = 35;
  dogAttack.frontHip = 25, dogAttack.frontKnee = 10;
  dogAttack.backHip = -20, dogAttack.backKnee = 25;
  DogPose eating;  // head down in a bowl on the floor
  eating.pitch = 10;
  eating.neck = -35;
  eating.head = 60;
  eating.jaw = 15;
  eating.tail = 30;
  eating.frontHip = -10, eating.frontKnee = 20;

  return {human("parent_idle", idle),     human("parent_walking", walking), human("parent_sitting", sitting),
          human("parent_attack", attack), dog("dog_idle", dogIdle),         dog("dog_attack", dogAttack),
          dog("dog_eating", eating)};
}

}  // namespace assetgen
