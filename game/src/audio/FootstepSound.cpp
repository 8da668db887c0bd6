#include "game/audio/FootstepSound.h"

#include "engine/core/Time.h"
#include "game/core/Data.h"

namespace Tamsel {

namespace {
// The second foot of each pair lands a little softer, so a walk is not a metronome.
constexpr float kSofterFoot = 0.8f;
}  // namespace

void FootstepSound::Bind(eng::TypeBuilder<FootstepSound>& t) {
  t.field("agent", &FootstepSound::agent, "the navigation agent whose walking paces the steps; null: its own")
      .field("source", &FootstepSound::source, "positional source the steps are heard from; null: its own")
      .field("clip", &FootstepSound::clip, "one footstep")
      .field("stride", &FootstepSound::stride, "metres walked between two steps")
      .range(0.1, 5)
      .field("minSpeed", &FootstepSound::minSpeed, "m/s: slower counts as standing")
      .range(0, 10)
      .readOnly("steps", &FootstepSound::steps_, "footsteps played so far");
}

void FootstepSound::Awake() {
  if (!agent) agent = getComponent<eng::NavMeshAgent>();
  if (!source) source = getComponent<eng::AudioSource>();
}

void FootstepSound::Update() {
  const eng::NavMeshAgent* walker = agent.get();
  const eng::Vector3 v = walker ? walker->velocity() : eng::Vector3{};
  const float speed = eng::Vector3{v.x, 0, v.z}.length();
  if (speed < minSpeed) {
    // Half a stride in hand: setting off is heard after the first half step.
    walked_ = stride * 0.5f;
    return;
  }
  walked_ += speed * eng::Time::deltaTime();
  if (walked_ < stride) return;
  walked_ -= stride;
  if (walked_ >= stride) walked_ = 0;  // one step per frame, however long the frame
  eng::AudioSource* s = source.get();
  if (!s || !clip || Data::GetData_Int(Data::FileSound) != 1) return;
  s->playOneShot(clip, steps_ % 2 == 0 ? 1.0f : kSofterFoot);
  ++steps_;
}

}  // namespace Tamsel
