// AdBreakGate: whether a timed ad break may start now. One break at a time: the break
// counting down or on screen holds the gate, so a second timed-break component in the same
// scene waits a full new interval instead of stacking its frozen panel on the first. A break
// never starts on a game already frozen (time scale 0: the pause panel, a modal ad panel).
// Both timed-break components release it when their break ends or their object goes, and a
// game the break left frozen runs again.
//
// A service of the world the breaks run in: a new world starts with the gate open.
#pragma once
#include <memory>

#include "engine/core/Time.h"
#include "engine/core/World.h"

class AdBreakGate final : public eng::WorldService {
 public:
  // The world's gate, made open on first use.
  static AdBreakGate& of(eng::World& world) {
    if (auto* g = world.service<AdBreakGate>()) return *g;
    return world.addService(std::make_unique<AdBreakGate>());
  }
  // Whether `world` has a break under way; false for a world whose gate was never used.
  static bool held(const eng::World& world) {
    const auto* g = world.service<AdBreakGate>();
    return g && g->breakUnderWay;
  }
  // The holder's break has ended or its component has gone: the gate of `world` opens, and a
  // game it left frozen runs again. Nothing happens when another component holds it.
  static void release(eng::World& world, const void* holder) {
    if (auto* g = world.service<AdBreakGate>()) g->release(holder);
  }

  bool open() const { return !breakUnderWay && eng::Time::timeScale() > 0; }
  void hold(const void* holder) { breakUnderWay = holder; }
  void release(const void* holder) {
    if (breakUnderWay != holder) return;
    breakUnderWay = nullptr;
    if (eng::Time::timeScale() == 0) eng::Time::setTimeScale(1);
  }

 private:
  // The component whose break is under way; null: none. It only identifies the holder and is
  // never dereferenced.
  const void* breakUnderWay = nullptr;
};
