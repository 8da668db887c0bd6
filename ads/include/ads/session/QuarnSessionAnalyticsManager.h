// QuarnSessionAnalyticsManager: measures how long this run has lasted and, at fourteen marks
// between 1 and 50 minutes, sends the mark's name as an analytics event (through the analytics
// manager, when the suite is up) and raises the mark's callback. Each mark is switched on by
// its field on the scene object.
//
// Counted in real time, so a paused game counts on: after 0.5 s the routine looks for the
// analytics manager (none: nothing is measured in this run), then checks once per 1 s wait,
// so each mark comes 1.5 s after its nominal time (61.5 s for the 1-minute mark).
#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

class QuarnSessionAnalyticsManager : public eng::Component {
 public:
  enum class SessionThreshold {
    Session_1_Minutes = 0,
    Session_2_Minutes = 1,
    Session_3_Minutes = 2,
    Session_4_Minutes = 3,
    Session_5_Minutes = 4,
    Session_10_Minutes = 5,
    Session_15_Minutes = 6,
    Session_20_Minutes = 7,
    Session_25_Minutes = 8,
    Session_30_Minutes = 9,
    Session_35_Minutes = 10,
    Session_40_Minutes = 11,
    Session_45_Minutes = 12,
    Session_50_Minutes = 13,
  };
  static constexpr int kMarks = 14;

  static inline eng::Ref<QuarnSessionAnalyticsManager> Instance;  // the last one created

  bool for1minutes = false;
  bool for2minutes = false;
  bool for3minutes = false;
  bool for4minutes = false;
  bool for5minutes = false;
  bool for10minutes = false;
  bool for15inutes = false;
  bool for20inutes = false;
  bool for25inutes = false;
  bool for30inutes = false;
  bool for35inutes = false;
  bool for40inutes = false;
  bool for45inutes = false;
  bool for50inutes = false;
  int currentMinutes = 0;  // the last mark reached; 0 before the first

  static inline eng::Event<> on1minuteMethod, on2minuteMethod, on3minuteMethod, on4minuteMethod, on5minuteMethod,
      on10minuteMethod, on15minuteMethod, on20minuteMethod, on25minuteMethod, on30minuteMethod, on35minuteMethod,
      on40minuteMethod, on45minuteMethod, on50minuteMethod;

  struct Mark {
    SessionThreshold threshold;
    const char* name;  // the event sent
    int minutes;
    bool QuarnSessionAnalyticsManager::*enabled;
    eng::Event<>* callback;
  };
  static const std::array<Mark, kMarks>& marks();
  static const char* toString(SessionThreshold t);

  void Awake() override;
  void Start() override;
  // No listeners on the fourteen callbacks (tests and a new run).
  static void resetStaticState();
  static void Bind(eng::TypeBuilder<QuarnSessionAnalyticsManager>& t);

 private:
  eng::Routine CountSession();
  void SendAnalytics(const char* eventName);
};
