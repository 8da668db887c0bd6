/*
 * Drives the game a frame at a time: events come in first, then input is brought up to date, the
 * world ticks, the result is drawn and presented, and the pacer's wait ends the frame. Quit
 * events, a refusing beforeTick, the application's quit request and the run time limit all set
 * stop_, which ends run(). Changes of window size go through syncScreen() to the UI and to
 * ScreenInfo.
 */
#include "engine/platform/GameLoop.h"

#include <algorithm>

#include "engine/core/MemoryPressure.h"
#include "engine/gfx/Renderer.h"
#include "engine/input/PlayerControls.h"
#include "engine/platform/ControlSettings.h"
#include "engine/platform/Application.h"
#include "engine/platform/ScreenInfo.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void FramePacer::setFps(int fps) {
  fps_ = std::max(0, fps);
  next_ = clock_.now();
}

// Waits follow a running schedule, so small delays are made up. At 50 fps the period is 20 ms:
// called 12 ms after the last deadline it returns 8 ms; called 30 ms after, it returns 0 and
// leaves a deadline 10 ms in the past.
double FramePacer::nextWait() {
  if (fps_ == 0) return 0;
  const double period = 1.0 / fps_;
  const double now = clock_.now();
  next_ += period;
  const double wait = next_ - now;
  // Without this restart, a long stall would be followed by a burst of unpaced frames.
  if (wait < -period) {
    next_ = now;
    return 0;
  }
  return std::max(0.0, wait);
}

GameLoop::GameLoop(Platform& platform, Window& window, World& world, gfx::Renderer& renderer, const Clock& clock,
                   LoopSettings settings)
    : platform_(platform),
      window_(window),
      world_(world),
      renderer_(renderer),
      clock_(clock),
      settings_(settings),
      input_(world, &window, settings.input),
      pacer_(clock, settings.frameCap) {
  start_ = last_ = clock_.now();
  controlsSeen_ = ControlSettings::inForce(world_).revision;
  syncScreen();
}

void GameLoop::syncScreen() {
  ui::Screen s;
  s.width = window_.width();
  s.height = window_.height();
  s.density = window_.density();
  ui::UiSystem::of(world_).setScreen(s);
  if (auto* info = world_.service<ScreenInfo>()) {
    ScreenState st = info->state();
    st.width = s.width;
    st.height = s.height;
    st.density = s.density;
    // An empty area makes ScreenInfo::set() use the full new size; the old one would outlive a
    // resize.
    st.safeArea = {};
    info->set(st);
  }
}

void GameLoop::handle(const PlatformEvent& e) {
  switch (e.type) {
    case PlatformEventType::Quit: stop_ = true; return;
    case PlatformEventType::Resized: syncScreen(); return;
    case PlatformEventType::FocusLost:
      // Key-up events may not arrive once focus is gone, so held input is dropped here.
      input_.releaseAll();
      if (!world_.applicationPaused()) world_.setApplicationPaused(true);
      return;
    case PlatformEventType::FocusGained:
      if (world_.applicationPaused()) world_.setApplicationPaused(false);
      return;
    case PlatformEventType::LowMemory: MemoryPressure::of(world_).signalLowMemory(); return;
    case PlatformEventType::KeyDown:
      if (settings_.fullscreenKey && e.key == "F11" && !e.repeat) {
        window_.toggleFullscreen();
        syncScreen();
        return;
      }
      break;
    default: break;
  }
  input_.handle(e);
}

bool GameLoop::frame() {
  const double began = clock_.now();
  events_.clear();
  platform_.pollEvents(events_);
  for (const auto& e : events_) handle(e);
  if (stop_) return false;

  const double now = clock_.now();
  input_.update(static_cast<float>(now - last_));
  last_ = now;
  if (settings_.beforeTick && !settings_.beforeTick()) {
    stop_ = true;
    return false;
  }
  world_.tick();
  if (auto* pc = world_.service<PlayerControls>(); pc && pc->revision != controlsSeen_) {
    controlsSeen_ = pc->revision;
    // setFps() restarts the schedule, so a change to other settings must not call it.
    if (pc->frameCap != pacer_.fps()) pacer_.setFps(pc->frameCap);
  }
  // A quit asked for during the tick still gets its frame drawn and presented.
  if (auto* app = world_.service<Application>(); app && app->quitRequested()) stop_ = true;

  renderer_.render(world_, window_.width(), window_.height());
  const double drawn = clock_.now();
  window_.present();
  ++frames_;
  if (settings_.frameDone) {
    const double done = clock_.now();
    settings_.frameDone(done - began, done - drawn);
  }
  if (settings_.runSeconds > 0 && clock_.now() - start_ >= settings_.runSeconds) stop_ = true;
  if (stop_) return false;
  platform_.sleep(pacer_.nextWait());
  return true;
}

void GameLoop::run() {
  while (frame()) {
  }
}

}  // namespace eng
