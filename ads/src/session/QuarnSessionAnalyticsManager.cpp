/*
 * Counts real seconds from the component's start and, at set minute marks from 1 to 50, sends an
 * analytics event and calls that mark's listeners. The table in marks() drives it: a row ties a
 * threshold to its event name, minute, enabling field and callback. Awake publishes Instance,
 * Start launches CountSession, and that routine walks the table once a second. Instance and the
 * callbacks are static, so resetStaticState has to clear them between runs.
 */
#include "ads/session/QuarnSessionAnalyticsManager.h"

#include "ads/analytics/QuarnAnalysisManager.h"

using Q = QuarnSessionAnalyticsManager;
using T = Q::SessionThreshold;

// Rows must stay in the order of the SessionThreshold values, because toString uses the value as
// an index: a value of 5 picks the sixth row, Session_10_Minutes. The enabling field is a member
// pointer, so one static table serves whichever component reads it.
const std::array<Q::Mark, Q::kMarks>& Q::marks() {
  static const std::array<Mark, kMarks> table{{
      {T::Session_1_Minutes, "Session_1_Minutes", 1, &Q::for1minutes, &on1minuteMethod},
      {T::Session_2_Minutes, "Session_2_Minutes", 2, &Q::for2minutes, &on2minuteMethod},
      {T::Session_3_Minutes, "Session_3_Minutes", 3, &Q::for3minutes, &on3minuteMethod},
      {T::Session_4_Minutes, "Session_4_Minutes", 4, &Q::for4minutes, &on4minuteMethod},
      {T::Session_5_Minutes, "Session_5_Minutes", 5, &Q::for5minutes, &on5minuteMethod},
      {T::Session_10_Minutes, "Session_10_Minutes", 10, &Q::for10minutes, &on10minuteMethod},
      {T::Session_15_Minutes, "Session_15_Minutes", 15, &Q::for15inutes, &on15minuteMethod},
      {T::Session_20_Minutes, "Session_20_Minutes", 20, &Q::for20inutes, &on20minuteMethod},
      {T::Session_25_Minutes, "Session_25_Minutes", 25, &Q::for25inutes, &on25minuteMethod},
      {T::Session_30_Minutes, "Session_30_Minutes", 30, &Q::for30inutes, &on30minuteMethod},
      {T::Session_35_Minutes, "Session_35_Minutes", 35, &Q::for35inutes, &on35minuteMethod},
      {T::Session_40_Minutes, "Session_40_Minutes", 40, &Q::for40inutes, &on40minuteMethod},
      {T::Session_45_Minutes, "Session_45_Minutes", 45, &Q::for45inutes, &on45minuteMethod},
      {T::Session_50_Minutes, "Session_50_Minutes", 50, &Q::for50inutes, &on50minuteMethod},
  }};
  return table;
}

const char* Q::toString(SessionThreshold t) { return marks()[static_cast<std::size_t>(t)].name; }

void Q::Bind(eng::TypeBuilder<Q>& t) {
  t.field("for1minutes", &Q::for1minutes, "send Session_1_Minutes")
      .field("for2minutes", &Q::for2minutes, "send Session_2_Minutes")
      .field("for3minutes", &Q::for3minutes, "send Session_3_Minutes")
      .field("for4minutes", &Q::for4minutes, "send Session_4_Minutes")
      .field("for5minutes", &Q::for5minutes, "send Session_5_Minutes")
      .field("for10minutes", &Q::for10minutes, "send Session_10_Minutes")
      .field("for15inutes", &Q::for15inutes, "send Session_15_Minutes")
      .field("for20inutes", &Q::for20inutes, "send Session_20_Minutes")
      .field("for25inutes", &Q::for25inutes, "send Session_25_Minutes")
      .field("for30inutes", &Q::for30inutes, "send Session_30_Minutes")
      .field("for35inutes", &Q::for35inutes, "send Session_35_Minutes")
      .field("for40inutes", &Q::for40inutes, "send Session_40_Minutes")
      .field("for45inutes", &Q::for45inutes, "send Session_45_Minutes")
      .field("for50inutes", &Q::for50inutes, "send Session_50_Minutes")
      .readOnly("currentMinutes", &Q::currentMinutes, "the last mark reached, in minutes");
}

void Q::resetStaticState() {
  Instance.reset();
  // Drops the listeners but keeps the callback objects, since the table goes on pointing at them.
  for (const Mark& m : marks()) m.callback->removeAllListeners();
}

void Q::Awake() { Instance = eng::Ref<Q>(this); }

void Q::Start() { startRoutine(CountSession()); }

eng::Routine Q::CountSession() {
  co_await eng::WaitForSecondsRealtime{0.5f};
  currentMinutes = 0;
  // Looked up once, half a second in. With no manager the routine ends here and reaches no mark,
  // so currentMinutes stays 0.
  if (!QuarnAnalysisManager::instance()) co_return;
  // The bound is inclusive because the last mark needs i = 50 * 60 = 3000. Counting starts at 0
  // after a first wait, so the 1-minute mark (i = 60) comes on the 61st wait, about 61.5 real
  // seconds after the start.
  for (int i = 0; i <= 3000; ++i) {
    co_await eng::WaitForSecondsRealtime{1.0f};
    for (const Mark& m : marks()) {
      // i rises by one, so a mark matches at most once per count. A disabled mark is passed over
      // entirely: with for2minutes off, currentMinutes goes from 1 straight to 3.
      if (i != m.minutes * 60 || !(this->*m.enabled)) continue;
      SendAnalytics(m.name);
      // Set before the callback, so listeners that read currentMinutes see the mark just reached.
      currentMinutes = m.minutes;
      m.callback->invoke();
    }
  }
}

void Q::SendAnalytics(const char* eventName) {
  QuarnAnalysisManager* manager = QuarnAnalysisManager::instance();
  // Turning sendAnalytics off drops just the event; CountSession still updates currentMinutes and
  // calls the listeners.
  if (manager && manager->sendAnalytics) manager->CustomEvent(eventName);
}
