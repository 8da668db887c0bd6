#include "game/audio/FootstepSound.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/Data.h"

namespace Tamsel {

namespace {
// The second foot of each pair lands a little softer, so a walk is not a metronome.
constexpr float kSofterFoot = 0.8f;
// m/s: faster than anyone runs, so a move this fast is a teleport (a respawn), not a walk.
constexpr float kTeleportSpeed = 15;
}  // namespace

void FootstepSound::Bind(eng::TypeBuilder<FootstepSound>& t) {
  t.field("agent", &FootstepSound::agent, "the navigation agent whose walking paces the steps; null: its own, else its movement")
      .field("source", &FootstepSound::source, "source the steps are heard from; null: its own")
      .field("clip", &FootstepSound::clip, "one footstep on the default floor")
      .field("tileClip", &FootstepSound::tileClip, "one footstep in a tiled room; null: clip everywhere")
      .field("tileRooms", &FootstepSound::tileRooms, "rooms with a tiled floor")
      .field("stride", &FootstepSound::stride, "metres walked between two steps")
      .range(0.1, 5)
      .field("minSpeed", &FootstepSound::minSpeed, "m/s: slower counts as standing")
      .range(0, 10)
      .field("volume", &FootstepSound::volume, "scale of every step")
      .range(0, 1)
      .readOnly("steps", &FootstepSound::steps_, "footsteps played so far");
}

void FootstepSound::Awake() {
  if (!agent) agent = getComponent<eng::NavMeshAgent>();
  if (!source) source = getComponent<eng::AudioSource>();
}

float FootstepSound::speedNow() {
  if (const eng::NavMeshAgent* walker = agent.get()) {
    const eng::Vector3 v = walker->velocity();
    return eng::Vector3{v.x, 0, v.z}.length();
  }
  const eng::Vector3 at = transform().position();
  const float dt = eng::Time::deltaTime();
  const bool hadPlace = placed_;
  const eng::Vector3 from = last_;
  last_ = at;
  placed_ = true;
  if (!hadPlace || dt <= 0) return 0;
  const float speed = eng::Vector3{at.x - from.x, 0, at.z - from.z}.length() / dt;
  return speed > kTeleportSpeed ? 0 : speed;
}

eng::AudioClipRef FootstepSound::clipAt(eng::Vector3 p) const {
  if (!tileClip) return clip;
  for (const auto& ref : tileRooms) {
    const eng::Room* room = ref.get();
    if (!room) continue;
    // Rooms of the house stand square to the axes; their box is centred on their object.
    const eng::Vector3 c = room->transform().position();
    const eng::Vector3 h = room->size * 0.5f;
    if (std::fabs(p.x - c.x) <= h.x && std::fabs(p.z - c.z) <= h.z && std::fabs(p.y - c.y) <= h.y) return tileClip;
  }
  return clip;
}

void FootstepSound::Update() {
  const float speed = speedNow();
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
  const eng::AudioClipRef step = clipAt(transform().position());
  if (!s || !step || Data::GetData_Int(Data::FileSound) != 1) return;
  s->playOneShot(step, volume * (steps_ % 2 == 0 ? 1.0f : kSofterFoot));
  ++steps_;
}

}  // namespace Tamsel
