/*
 * Plays a scene with random input and stops at the first broken invariant. Each frame the player
 * sets its input, the world advances one fixed step, and the invariants are checked. An action
 * either holds for a drawn number of frames or is a seek, which steers toward an object until it
 * is used or given up. The run's seed feeds the random choices, and a failure prints it with the
 * frame. Resident memory is sampled on the way, and too much growth after the warm-up also fails
 * the run.
 */
#include "Monkey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PlayInvariants.h"
#include "Session.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/math/Mathf.h"
#include "engine/platform/ProcessMemory.h"
#include "engine/player/FirstPersonController.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/interaction/GenericInteraction.h"
#include "engine/core/JsonText.h"

namespace tiptoe {
namespace {

// Keys a player's keyboard or gamepad may press: the action, the slots, pause and back.
const char* const kKeys[] = {"E",      "1",         "2",        "3",        "4",
                             "Escape", "Pad South", "Pad East", "Pad Start", "Pad Left Shoulder",
                             "Pad Right Shoulder"};
// The value 1 stands twice, so normal speed comes up in two draws of six.
const float kTimeScales[] = {0.25f, 0.5f, 1, 1, 2, 4};
constexpr int kSeekFrames = 400;  // a seek gives up after 8 s at the fixed step

// Degrees from +z toward +x: (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
float yawOf(eng::Vector3 d) { return std::atan2(d.x, d.z) * eng::mathf::kRad2Deg; }
// Degrees above the horizontal: (0, 3, 4) has length 5, so asin(0.6) gives about 36.9. The clamp
// keeps rounding from pushing asin out of its range, and a zero vector counts as level.
float elevationOf(eng::Vector3 d) {
  const float l = d.length();
  return l > 0 ? std::asin(std::clamp(d.y / l, -1.0f, 1.0f)) * eng::mathf::kRad2Deg : 0;
}

// Tallies for the summary. The player raises its own as it acts; scene loads and relaunches are
// raised by runMonkey.
struct Counts {
  long long walks = 0, seeks = 0, looks = 0, buttonTaps = 0, pointTaps = 0, keys = 0, idles = 0, pauses = 0,
            timeScales = 0, sceneLoads = 0, relaunches = 0;
};

// The random player. One action at a time, each lasting a few frames.
class Monkey {
 public:
  // The XOR gives this generator a different sequence from one seeded with the plain run seed,
  // while equal seeds still give equal rolls.
  Monkey(eng::World& world, std::uint64_t seed) : world_(world), rng_(seed ^ 0x6d6f6e6b6579ULL) {}

  // This frame's input; call before each tick.
  void act() {
    auto& in = eng::InputState::of(world_);
    // Comes before the early returns below, so a key pressed in one call is let go in the next,
    // whatever action is going on, and stays down for one tick.
    if (releaseKey_) {
      in.releaseKey(*releaseKey_);
      releaseKey_.reset();
    }
    if (seeking_) {
      seek(in);
      return;
    }
    if (framesLeft_ > 0) {
      --framesLeft_;
      // The turn is added anew each frame, whereas move and sprint were set once when the walk
      // began. A hold of 25 gives a walk 25 ticks: the one it was rolled on and 24 more, as the
      // 25th countdown clears the input before its tick.
      in.look = in.look + look_;
      if (framesLeft_ == 0) endAction(in);
      return;
    }
    // One roll picks the action by the width of its band: a look takes 0.25 to 0.45, so 20% of
    // rolls. The tests must stay in rising order.
    const double roll = uniform(0, 1);
    // With no player or nothing to use, the roll falls through to the next test, which it also
    // passes, and becomes a walk.
    if (roll < 0.12 && startSeek()) {
      ++counts.seeks;
    } else if (roll < 0.25) {
      in.move = {static_cast<float>(uniform(-1, 1)), static_cast<float>(uniform(-0.3, 1))};
      in.sprint = uniform(0, 1) < 0.3;
      hold(25, 150);
      ++counts.walks;
    } else if (roll < 0.45) {
      look_ = {static_cast<float>(uniform(-6, 6)), static_cast<float>(uniform(-3, 3))};
      hold(10, 60);
      ++counts.looks;
    } else if (roll < 0.70) {
      tapButton();
      hold(5, 30);
    } else if (roll < 0.78) {
      const eng::ui::Screen& screen = eng::ui::UiSystem::of(world_).screen();
      eng::ui::UiSystem::of(world_).input().tap(
          {static_cast<float>(uniform(0, screen.width)), static_cast<float>(uniform(0, screen.height))});
      ++counts.pointTaps;
      hold(5, 30);
    } else if (roll < 0.90) {
      const char* key = kKeys[below(std::size(kKeys))];
      in.pressKey(key);
      releaseKey_ = key;
      ++counts.keys;
      hold(2, 20);
    } else if (roll < 0.95) {
      hold(10, 100);
      ++counts.idles;
    } else if (roll < 0.97) {
      // The pause is lifted by endAction when the hold runs out.
      world_.setApplicationPaused(true);
      paused_ = true;
      hold(10, 100);
      ++counts.pauses;
    } else if (eng::Time::timeScale() != 0) {
      // Never to 0 and never over a frozen game: only the game's panels stop time.
      eng::Time::setTimeScale(kTimeScales[below(std::size(kTimeScales))]);
      // No hold is set, so the next frame rolls again; the same happens when a frozen game turns
      // this action down.
      ++counts.timeScales;
    }
  }

  Counts counts;

 private:
  double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  // An index from 0 to n - 1. n must be at least 1, since n - 1 would wrap around at 0; callers
  // with a list check first that it is not empty.
  std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
  void hold(int lo, int hi) { framesLeft_ = std::uniform_int_distribution<int>(lo, hi)(rng_); }

  // Resets everything any held action may have set, so it need not know which one ran.
  void endAction(eng::InputState& in) {
    in.move = {};
    in.sprint = false;
    look_ = {};
    if (paused_) {
      world_.setApplicationPaused(false);
      paused_ = false;
    }
  }

  // Picks something to use (an interactable object that is shown) and the player to walk to it.
  bool startSeek() {
    auto* fpc = world_.findObjectOfType<eng::FirstPersonController>();
    std::vector<Tamsel::GenericInteraction*> things;
    world_.findObjectsOfType(things);
    if (!fpc || things.empty()) return false;
    // Kept as references and looked up anew each frame, because player or target can disappear
    // during the seek.
    seekPlayer_ = fpc;
    seekTarget_ = &things[below(things.size())]->gameObject();
    seekFrames_ = 0;
    seeking_ = true;
    return true;
  }

  // Turns toward the target through the look input, walks up to it and presses the action, as a
  // player heading for something would; gives up when it is gone or out of reach in time.
  void seek(eng::InputState& in) {
    eng::FirstPersonController* fpc = seekPlayer_.get();
    eng::GameObject* target = seekTarget_.get();
    // The counter rises before the comparison, so 400 frames may steer and the 401st gives up.
    if (!fpc || !target || !target->activeInHierarchy() || ++seekFrames_ > kSeekFrames) {
      endSeek(in);
      return;
    }
    eng::Transform& body = fpc->gameObject().transform();
    eng::GameObject* pivot = fpc->cameraPivot.get();
    // Pitch is measured from the camera pivot when there is one, yaw from the body.
    const eng::Transform& view = pivot ? pivot->transform() : body;
    const eng::Vector3 goal = target->transform().position();
    eng::Vector3 to = goal - body.position();
    // Flattened, so that distance and yaw ignore height; an object on a high shelf still counts as
    // near. The pitch below uses the unflattened goal.
    to.y = 0;
    const float yawErr = eng::mathf::deltaAngle(yawOf(body.forward()), yawOf(to));
    const float pitchErr = elevationOf(goal - view.position()) - elevationOf(view.forward());
    // Turns at most 10 degrees a frame, divided by the sensitivity to get look input: an error of
    // 30 at sensitivity 2 gives 10 / 2 = 5. A sensitivity of 0 is skipped, as it would divide by
    // zero.
    if (fpc->lookSensitivityX != 0) in.look.x += std::clamp(yawErr, -10.0f, 10.0f) / fpc->lookSensitivityX;
    // The same with a cap of 5 degrees, and the sign flipped for an inverted axis so the view
    // still moves toward the target: an error of 8 at sensitivity 2, inverted, gives -2.5.
    if (fpc->lookSensitivityY != 0)
      in.look.y += std::clamp(pitchErr, -5.0f, 5.0f) / (fpc->lookSensitivityY * (fpc->invertY ? -1.0f : 1.0f));
    const bool near = to.length() < 1.2f;
    // Walks forward only when facing within 25 degrees of the target; until then it turns on the
    // spot.
    in.move = {0, !near && std::fabs(yawErr) < 25 ? 1.0f : 0.0f};
    // The action is pressed only when close and aimed within 5 degrees both ways. The next act
    // lets the key go, though the seek is over by then.
    if (near && std::fabs(yawErr) < 5 && std::fabs(pitchErr) < 5) {
      in.pressKey("E");
      releaseKey_ = "E";
      endSeek(in);
    }
  }

  void endSeek(eng::InputState& in) {
    // The frame countdown is already 0 here, as a seek starts only when nothing is held, so the
    // next act rolls a new action.
    seeking_ = false;
    seekTarget_ = {};
    seekPlayer_ = {};
    in.move = {};
  }

  // One of the buttons on screen that takes input, tapped where it is, as a finger would.
  void tapButton() {
    std::vector<eng::ui::Button*> buttons;
    world_.findObjectsOfType(buttons);
    buttons.erase(std::remove_if(buttons.begin(), buttons.end(),
                                 [](eng::ui::Button* b) {
                                   return !b->acceptsInput() || !b->getComponent<eng::ui::RectTransform>();
                                 }),
                  buttons.end());
    // Nothing to tap: no count is made, but the caller still holds for a few frames.
    if (buttons.empty()) return;
    eng::ui::UiSystem::of(world_).input().tapObject(buttons[below(buttons.size())]->gameObject());
    ++counts.buttonTaps;
  }

  eng::World& world_;
  std::mt19937_64 rng_;
  // Countdown of the held action; at 0, with no seek going on, act rolls a new one.
  int framesLeft_ = 0;
  eng::Vector2 look_;
  std::optional<std::string> releaseKey_;
  // Set only for a pause made by this player, so endAction resumes the application only after its
  // own pause.
  bool paused_ = false;
  eng::Ref<eng::FirstPersonController> seekPlayer_;
  eng::Ref<eng::GameObject> seekTarget_;
  int seekFrames_ = 0;
  bool seeking_ = false;
};

// Rounded to one decimal: 1,600,000 bytes is about 1.526 MiB and prints as 1.5.
double mebibytes(std::uint64_t bytes) { return std::round(static_cast<double>(bytes) / (1 << 20) * 10) / 10; }

}  // namespace

int runMonkey(const RunOptions& opt) {
  auto session = openSession({opt.sceneDir, opt.dataDir, opt.seed, nullptr, nullptr, opt.language, {}, opt.mode});
  if (!session) return 2;
  eng::World& world = *session;
  applyHeadlessScreen(world, opt);
  auto* app = &world.addService<eng::Application>(std::make_unique<eng::FakeApplication>());
  Monkey monkey(world, opt.seed);
  Invariants invariants(world);
  // Registered before the first load, so that load is counted and reported to the invariants too.
  world.scenes().onSceneLoaded([&](const eng::SceneInfo&, eng::LoadSceneMode) {
    invariants.sceneLoaded();
    ++monkey.counts.sceneLoads;
  });
  auto loaded = world.scenes().loadNow(opt.scene);
  if (!loaded) {
    std::fprintf(stderr, "tiptoe: %s\n", loaded.error().c_str());
    return 2;
  }

  const double step = world.time().fixedDeltaTime;
  const auto frames = static_cast<long long>(opt.seconds / step + 0.5);
  // At least 1, since the frame number is taken modulo this value below.
  const auto sampleEvery = std::max(1LL, static_cast<long long>(kSampleSeconds / step + 0.5));
  std::vector<std::uint64_t> rss;
  for (long long frame = 1; frame <= frames; ++frame) {
    monkey.act();
    world.runFrames(1, step);
    if (auto broke = invariants.check()) {
      std::fprintf(stderr, "tiptoe: monkey seed %llu failed at frame %lld (game second %.3f, scene %s): %s\n",
                   static_cast<unsigned long long>(opt.seed), frame, world.time().time,
                   world.scenes().activeScene() ? world.scenes().activeScene()->name.c_str() : "none",
                   broke->c_str());
      return 1;
    }
    // A quit ends the player's session; the monkey starts the game again, as a relaunch would.
    if (app->quitRequested()) {
      // A fresh application drops the old quit request, which would otherwise start a relaunch on
      // every later frame. The world is kept, so memory left over from before still shows in the
      // samples.
      app = &world.addService<eng::Application>(std::make_unique<eng::FakeApplication>());
      world.scenes().loadScene(opt.scene);
      ++monkey.counts.relaunches;
    }
    if (frame % sampleEvery == 0) rss.push_back(eng::residentMemoryBytes());
  }

  nlohmann::json summary = runSummary(world, world.time().frameCount);
  const Counts& c = monkey.counts;
  summary["seed"] = opt.seed;
  summary["monkey"] = {{"walks", c.walks},           {"seeks", c.seeks},           {"looks", c.looks},           {"buttonTaps", c.buttonTaps},
                       {"pointTaps", c.pointTaps},   {"keys", c.keys},             {"idles", c.idles},
                       {"pauses", c.pauses},         {"timeScales", c.timeScales}, {"sceneLoads", c.sceneLoads},
                       {"relaunches", c.relaunches}, {"highestTask", invariants.highestTask},
                       {"mostItemsHeld", invariants.mostItemsHeld}};
  // With six samples the warm-up mark is index 2 and the end comes from indexes 3 to 5, so the two
  // do not overlap. Shorter runs skip the memory test.
  if (rss.size() >= 6) {
    // From the end of the warm-up to the lowest of the last three samples, so that one
    // sample taken in a burst of allocations does not count as growth.
    const std::uint64_t warm = rss[rss.size() / 3];
    const std::uint64_t end = std::min({rss[rss.size() - 1], rss[rss.size() - 2], rss[rss.size() - 3]});
    // The values are unsigned, so a shrinking process is counted as 0 growth instead of wrapping
    // to a huge number.
    const std::uint64_t growth = end > warm ? end - warm : 0;
    summary["rssMB"] = {{"warm", mebibytes(warm)}, {"end", mebibytes(end)}, {"growth", mebibytes(growth)}};
    if (growth > kMaxGrowthBytes) {
      std::fprintf(stderr, "tiptoe: monkey seed %llu failed: memory grew by %.1f MiB (from %.1f to %.1f MiB) after the warm-up\n",
                   static_cast<unsigned long long>(opt.seed), mebibytes(growth), mebibytes(warm), mebibytes(end));
      // The summary is still printed on this failure, unlike after a broken invariant, so the
      // memory figures reach stdout.
      std::printf("%s\n", eng::dumpJson(summary).c_str());
      return 1;
    }
  }
  std::printf("%s\n", eng::dumpJson(summary).c_str());
  return 0;
}

}  // namespace tiptoe
