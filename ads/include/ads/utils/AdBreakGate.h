// AdBreakGate: whether a timed ad break may start now. One break at a time: the break
// counting down or on screen holds the gate, so a second timed-break component in the same
// scene waits a full new interval instead of stacking its frozen panel on the first. A break
// never starts on a game already frozen (time scale 0: the pause panel, a modal ad panel).
// Both timed-break components release it when their break ends or their object goes, and a
// game the break left frozen runs again.
#pragma once
#include "engine/core/Time.h"

struct AdBreakGate {
  // The component whose break is under way; null: none. It only identifies the holder and is
  // never dereferenced.
  static inline const void* breakUnderWay = nullptr;

  static bool open() { return !breakUnderWay && eng::Time::timeScale() > 0; }
  static void hold(const void* holder) { breakUnderWay = holder; }
  // The holder's break has ended or its component has gone: the gate opens, and a game it
  // left frozen runs again.
  static void release(const void* holder) {
    if (breakUnderWay != holder) return;
    breakUnderWay = nullptr;
    if (eng::Time::timeScale() == 0) eng::Time::setTimeScale(1);
  }
  static void reset() { breakUnderWay = nullptr; }
};
