/*
 * Plays the part of an analytics, crash reporting and messaging suite within the process. Calls to
 * logEvent are checked, stamped and appended to an EventQueue, and those accepted are also kept in
 * a journal. Dependency checks are answered by afterUpdate after a set number of frames, or by
 * hand through answerDependencyCheck; the first answer of Available opens defaultApp. Tokens and
 * messages reach the subscribed handlers when deliverToken or deliverMessage is called.
 */
#include "sdk/analytics/SimulatedAnalyticsSuite.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <memory>
#include <utility>

namespace sdk::analytics {
namespace {

// Lengths are counted in bytes, not characters on screen. The error texts below spell the three
// limits out as numbers, so a changed limit needs its text changed too.
constexpr std::size_t kMaxNameLength = 40;
constexpr std::size_t kMaxStringValueLength = 100;
constexpr std::size_t kMaxParameters = 25;
constexpr std::size_t kJournalLimit = 500;  // entries of events() and calls() kept

// Plain ASCII ranges, so the locale has no say in which names pass.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The journals are for looking back over a session, not a record of it (that is the queue):
// past twice the limit the older half goes.
template <class T>
void keepRecent(std::vector<T>& journal) {
  // Nothing happens up to 1000 entries; the 1001st cuts the journal to the newest 500. Trimming in
  // bulk spares moving the whole vector on each append.
  if (journal.size() > 2 * kJournalLimit)
    journal.erase(journal.begin(), journal.end() - static_cast<std::ptrdiff_t>(kJournalLimit));
}

}  // namespace

const char* toString(ConsentType type) {
  switch (type) {
    case ConsentType::AdUserData: return "ad_user_data";
    case ConsentType::AnalyticsStorage: return "analytics_storage";
    case ConsentType::AdPersonalization: return "ad_personalization";
    case ConsentType::AdStorage: return "ad_storage";
  }
  return "?";
}

const char* toString(ConsentStatus status) { return status == ConsentStatus::Granted ? "granted" : "denied"; }

const char* toString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "available";
    case DependencyStatus::UnavailableDisabled: return "unavailable: disabled";
    case DependencyStatus::UnavailableInvalid: return "unavailable: invalid";
    case DependencyStatus::UnavailableMissing: return "unavailable: missing";
    case DependencyStatus::UnavailablePermission: return "unavailable: permission";
    case DependencyStatus::UnavailableUpdating: return "unavailable: updating";
    case DependencyStatus::UnavailableUpdateRequired: return "unavailable: update required";
    case DependencyStatus::UnavailableOther: return "unavailable: other";
  }
  return "?";
}

// Emptiness is ruled out first, which front() relies on. "level_2" passes; "2nd" and "_level" fail
// on their first character. The what text only names the kind of name in the error.
eng::Status validateName(std::string_view what, std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength)
    return eng::Status::fail(std::string(what) + " '" + std::string(name) + "' must have 1 to 40 characters");
  if (!isLetter(name.front()))
    return eng::Status::fail(std::string(what) + " '" + std::string(name) + "' must start with a letter");
  for (char c : name)
    if (!isLetter(c) && !isDigit(c) && c != '_')
      return eng::Status::fail(std::string(what) + " '" + std::string(name) +
                               "' may hold only letters, digits and underscores");
  return {};
}

// Without a clock of its own the caller gets the system's wall clock in milliseconds since the
// Unix epoch, which can jump when the system time is set.
std::int64_t stampMs(const std::function<std::int64_t()>& clock) {
  if (clock) return clock();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

AnalyticsSuite& AnalyticsSuite::of(eng::World& world) {
  if (auto* s = world.service<AnalyticsSuite>()) return *s;
  return world.addService<AnalyticsSuite>(std::make_unique<SimulatedAnalyticsSuite>());
}

SimulatedAnalyticsSuite::SimulatedAnalyticsSuite(SimulatedAnalyticsSettings settings) : settings_(std::move(settings)) {}

// Where a simulated suite is already there, only its settings are replaced: handlers, journals,
// open checks and references to it stay good. A suite of another kind in the world breaks the
// precondition.
SimulatedAnalyticsSuite& SimulatedAnalyticsSuite::install(eng::World& world, SimulatedAnalyticsSettings settings) {
  if (auto* existing = world.service<AnalyticsSuite>()) {
    auto* simulated = dynamic_cast<SimulatedAnalyticsSuite*>(existing);
    assert(simulated && "the world already has a suite that is not the simulated one");
    simulated->settings_ = std::move(settings);
    return *simulated;
  }
  auto suite = std::make_unique<SimulatedAnalyticsSuite>(std::move(settings));
  auto& ref = *suite;
  world.addService<AnalyticsSuite>(std::move(suite));
  return ref;
}

// Gives null both when the world has no suite and when its suite is another implementation.
SimulatedAnalyticsSuite* SimulatedAnalyticsSuite::find(eng::World& world) {
  return dynamic_cast<SimulatedAnalyticsSuite*>(world.service<AnalyticsSuite>());
}

void SimulatedAnalyticsSuite::setConsent(const ConsentMap& consent) {
  consent_ = consent;
  std::string line = "setConsent";
  for (const auto& [type, status] : consent) line += std::string(" ") + toString(type) + "=" + toString(status);
  calls_.push_back(std::move(line));
}

void SimulatedAnalyticsSuite::checkAndFixDependencies(std::function<void(DependencyStatus)> done) {
  calls_.emplace_back("checkAndFixDependencies");
  // A negative setting becomes -1, which afterUpdate never counts down, so the check stays open
  // until answerDependencyCheck. 0 is raised to 1, so done is never called from within this call.
  int frames = settings_.dependencyCheckFrames < 0 ? -1 : std::max(1, settings_.dependencyCheckFrames);
  checks_.push_back({frames, std::move(done)});
}

void SimulatedAnalyticsSuite::afterUpdate(eng::World&) {
  // Answers that fall due this frame, in the order the checks were made. A callback may
  // start a new check; that one waits for its own frames.
  std::vector<Check> due;
  for (auto it = checks_.begin(); it != checks_.end();) {
    // A check made with 3 frames falls due on the third update. Due checks are moved out before
    // any callback runs, since a callback that adds to checks_ would invalidate the iterator.
    if (it->framesLeft > 0 && --it->framesLeft == 0) {
      due.push_back(std::move(*it));
      it = checks_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& check : due) {
    // Set before the callback, so that done can call defaultApp at once. It only ever turns on: a
    // later unavailable answer doesn't take it back. The result is read now, so settings replaced
    // since the check was made apply.
    available_ = available_ || settings_.dependencyResult == DependencyStatus::Available;
    if (check.done) check.done(settings_.dependencyResult);
  }
}

void SimulatedAnalyticsSuite::answerDependencyCheck(DependencyStatus status) {
  // Answers every open check, including those with frames still to wait. Taking the list first
  // leaves a check started by a callback open.
  auto open = std::move(checks_);
  checks_.clear();
  for (auto& check : open) {
    available_ = available_ || status == DependencyStatus::Available;
    if (check.done) check.done(status);
  }
}

void SimulatedAnalyticsSuite::setCrashReportCollectionEnabled(bool enabled) {
  crashCollection_ = enabled;
  calls_.push_back(std::string("setCrashReportCollectionEnabled ") + (enabled ? "true" : "false"));
}

eng::Result<AppInfo> SimulatedAnalyticsSuite::defaultApp() {
  calls_.emplace_back("defaultApp");
  if (!available_) return eng::Result<AppInfo>::fail("the analytics suite's dependencies are not available");
  appCreated_ = true;
  return AppInfo{"[DEFAULT]"};
}

eng::Status SimulatedAnalyticsSuite::logEvent(std::string_view name) { return send(name, {}); }

eng::Status SimulatedAnalyticsSuite::logEvent(std::string_view name, std::vector<Parameter> parameters) {
  return send(name, std::move(parameters));
}

// The call is journaled before any test, so calls_ shows refused events too, while events_ holds
// only those the queue took. The first fault found ends the call, and nothing of the event is
// stored. No dependency check is needed first.
eng::Status SimulatedAnalyticsSuite::send(std::string_view name, std::vector<Parameter> parameters) {
  calls_.push_back("logEvent " + std::string(name));
  keepRecent(calls_);
  if (auto st = validateName("event name", name); !st) return st;
  if (parameters.size() > kMaxParameters)
    return eng::Status::fail("event '" + std::string(name) + "' has more than 25 parameters");
  for (const auto& p : parameters) {
    if (auto st = validateName("parameter name", p.name); !st) return st;
    if (const auto* s = std::get_if<std::string>(&p.value); s && s->size() > kMaxStringValueLength)
      return eng::Status::fail("parameter '" + p.name + "' has more than 100 characters");
  }
  // A set failEvents_ refuses events that are otherwise valid; a malformed one still gets its own
  // error from the checks above.
  if (!failEvents_.empty()) return eng::Status::fail(failEvents_);
  Event event{std::string(kChannelAnalytics), std::string(name), std::move(parameters), stampMs(settings_.clockMs)};
  EventQueue& queue = settings_.queue ? *settings_.queue : EventQueue::process();
  // The queue reads the event before it is moved into the journal, so these two steps can't change
  // places.
  if (auto st = queue.append(event); !st) return st;
  events_.push_back(std::move(event));
  keepRecent(events_);
  return {};
}

int SimulatedAnalyticsSuite::onTokenReceived(TokenHandler handler) {
  calls_.emplace_back("onTokenReceived");
  // Both handler maps draw on the same counter, so an id is used in one of them only. That lets
  // unsubscribe erase from both without knowing the kind; an unknown id does nothing.
  tokenHandlers_[nextId_] = std::move(handler);
  return nextId_++;
}

int SimulatedAnalyticsSuite::onMessageReceived(MessageHandler handler) {
  calls_.emplace_back("onMessageReceived");
  messageHandlers_[nextId_] = std::move(handler);
  return nextId_++;
}

void SimulatedAnalyticsSuite::unsubscribe(int id) {
  tokenHandlers_.erase(id);
  messageHandlers_.erase(id);
}

void SimulatedAnalyticsSuite::deliverToken(const std::string& token) {
  auto handlers = tokenHandlers_;  // a handler may unsubscribe
  for (auto& [id, h] : handlers)
    if (h) h(token);
}

void SimulatedAnalyticsSuite::deliverMessage(const PushMessage& message) {
  // Going over a copy, a handler removed during the delivery still gets this message, and one
  // added waits for the next.
  auto handlers = messageHandlers_;
  for (auto& [id, h] : handlers)
    if (h) h(message);
}

}  // namespace sdk::analytics
