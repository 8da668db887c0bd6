// QuarnRemoteConfig: the game's tunable values (ad timing, the rating interval, the per-button
// interstitial flags). Game code and the ads package read the static fields directly; the
// remote-configuration fetch is the only writer and goes through table(), whose order and key
// names are those of the remote configuration. Until a fetch is activated every field holds
// its default, so the game runs without the remote service.
#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Component.h"

class QuarnRemoteConfig : public eng::Component {
 public:
  static inline bool Use_AppOpen_Ad = true;        // app-open ads on or off
  static inline int Rate_us_popup = 60;            // seconds between rating popups
  static inline int adDelayTime_sdk = 10;          // seconds: capping window between full-screen ads
  static inline int gameplay_timer_ad = 60;        // seconds between timed ad breaks
  static inline std::vector<std::string> deviceIds;  // devices whose log shows every line
  static inline bool Inter_Privacy_Ok = false;
  static inline bool Inter_User_profile = false;
  static inline bool Inter_Avatar = false;
  static inline bool Inter_Hints_cls = false;
  static inline bool Inter_Play_clk = false;
  static inline bool Inter_Modes_clk = false;
  static inline bool Inter_Pause = false;
  static inline bool Inter_You_Loser_cls = false;
  static inline bool Inter_Skip_Punish_cls = false;
  static inline bool Inter_Fast_Clean_cls = false;
  static inline bool Inter_Show_Password_cls = false;
  static inline bool Inter_Home_Escaped = false;

  // One remote key and the field it fills.
  using FieldRef = std::variant<bool*, int*, std::vector<std::string>*>;
  struct Entry {
    const char* key;  // the remote key, equal to the field's name
    FieldRef field;
  };
  // Every key, in the order the fetch reads them.
  static const std::vector<Entry>& table();
  static const Entry* find(std::string_view key);
  // A bool flag (Use_AppOpen_Ad or an Inter_ flag) by its key; false for any other key.
  static bool flag(std::string_view key);
  // Reads every key of table() from the activated remote values, in table order (a missing
  // key keeps the field's value), then sets the log filter (SetLogStatus).
  static void FetchRemoteVariables();
  // All log lines when this device's identifier is one of deviceIds, else warnings and errors.
  static void SetLogStatus();
  // Back to the defaults above: a new run's values (the driver and tests).
  static void resetToDefaults();
};
