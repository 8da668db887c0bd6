/*
 * Static time queries answered from the current World's TimeState, or from a default-constructed
 * one while no world is current; only the scale can be set here.
 */
#include "engine/core/Time.h"

#include <chrono>

#include "engine/core/World.h"

namespace eng {

double SteadyClock::now() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

namespace {
const TimeState& ts() {
  static const TimeState none;
  auto* w = World::current();
  return w ? w->time() : none;
}
}  // namespace

// During a fixed step this returns the fixed delta, so code shared by FixedUpdate and Update needs
// no branch.
float Time::deltaTime() { return ts().inFixedStep ? ts().fixedDeltaTime : ts().deltaTime; }
float Time::unscaledDeltaTime() { return ts().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return ts().fixedDeltaTime; }
float Time::timeScale() { return ts().timeScale; }
// Negative scales become 0; without a world the call does nothing.
void Time::setTimeScale(float scale) {
  if (auto* w = World::current()) w->time().timeScale = scale < 0 ? 0 : scale;
}
double Time::time() { return ts().inFixedStep ? ts().fixedTime : ts().time; }
double Time::unscaledTime() { return ts().unscaledTime; }
double Time::realtimeSinceStartup() { return ts().realtimeSinceStartup; }
std::int64_t Time::frameCount() { return ts().frameCount; }

}  // namespace eng
