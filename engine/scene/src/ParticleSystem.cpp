#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace eng {

void ParticleSystem::OnEnable() {
  if (playOnAwake) play();
}

void ParticleSystem::play() {
  if (playing_) return;
  playing_ = true;
  time_ = 0;
}

void ParticleSystem::stop() {
  playing_ = false;
  time_ = 0;
}

void ParticleSystem::Update() {
  if (!playing_) return;
  time_ += world().time().deltaTime;
  // Float frame times land a hair short of the end.
  if (time_ + 1e-5f < duration) return;
  if (looping && duration > 0) time_ = std::fmod(std::max(0.0f, time_ - duration), duration);
  else stop();
}

}  // namespace eng
