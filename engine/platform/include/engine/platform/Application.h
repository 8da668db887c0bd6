// Application: the game asking to quit. MainLoopApplication tells the main loop to stop
// after the current frame; FakeApplication only records the request for tests.
// Registered in the world as a service.
#pragma once
#include <functional>

#include "engine/core/World.h"

namespace eng {

class Application : public WorldService {
 public:
  virtual void quit() = 0;
  virtual bool quitRequested() const = 0;
};

class MainLoopApplication final : public Application {
 public:
  // `stopMainLoop` runs once, on the first quit(); the loop may also poll quitRequested().
  explicit MainLoopApplication(std::function<void()> stopMainLoop = {}) : stop_(std::move(stopMainLoop)) {}
  void quit() override {
    if (requested_) return;
    requested_ = true;
    if (stop_) stop_();
  }
  bool quitRequested() const override { return requested_; }

 private:
  std::function<void()> stop_;
  bool requested_ = false;
};

class FakeApplication final : public Application {
 public:
  void quit() override { ++quitCalls_; }
  bool quitRequested() const override { return quitCalls_ > 0; }
  int quitCalls() const { return quitCalls_; }

 private:
  int quitCalls_ = 0;
};

}  // namespace eng
