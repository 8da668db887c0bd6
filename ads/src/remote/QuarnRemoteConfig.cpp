/*
 * Keeps remotely set values in static fields and ties them to their string keys through one table.
 * Fetching, looking up a flag and resetting the booleans walk that table, so an entry added there
 * takes part in them. After the fetch calls, SetLogStatus picks the log level from deviceIds.
 */
#include "ads/remote/QuarnRemoteConfig.h"

#include <algorithm>

#include "ads/remote/RemoteLinks.h"
#include "engine/core/Log.h"

using Q = QuarnRemoteConfig;

// Entries hold pointers to the static fields, so a write through an entry changes the field
// itself.
const std::vector<Q::Entry>& Q::table() {
  static const std::vector<Entry> entries{
      {"Use_AppOpen_Ad", &Use_AppOpen_Ad},
      {"Rate_us_popup", &Rate_us_popup},
      {"adDelayTime_sdk", &adDelayTime_sdk},
      {"gameplay_timer_ad", &gameplay_timer_ad},
      {"deviceIds", &deviceIds},
      {"Inter_Privacy_Ok", &Inter_Privacy_Ok},
      {"Inter_User_profile", &Inter_User_profile},
      {"Inter_Avatar", &Inter_Avatar},
      {"Inter_Hints_cls", &Inter_Hints_cls},
      {"Inter_Play_clk", &Inter_Play_clk},
      {"Inter_Modes_clk", &Inter_Modes_clk},
      {"Inter_Pause", &Inter_Pause},
      {"Inter_You_Loser_cls", &Inter_You_Loser_cls},
      {"Inter_Skip_Punish_cls", &Inter_Skip_Punish_cls},
      {"Inter_Fast_Clean_cls", &Inter_Fast_Clean_cls},
      {"Inter_Show_Password_cls", &Inter_Show_Password_cls},
      {"Inter_Home_Escaped", &Inter_Home_Escaped},
  };
  return entries;
}

const Q::Entry* Q::find(std::string_view key) {
  for (const Entry& e : table())
    if (key == e.key) return &e;
  return nullptr;
}

// An unknown key and a key whose field is not a bool both read as false.
bool Q::flag(std::string_view key) {
  const Entry* e = find(key);
  if (!e) return false;
  if (auto* b = std::get_if<bool*>(&e->field)) return **b;
  return false;
}

void Q::resetToDefaults() {
  Use_AppOpen_Ad = true;
  Rate_us_popup = 60;
  adDelayTime_sdk = 10;
  gameplay_timer_ad = 60;
  deviceIds.clear();
  // Covers the booleans only; a new field of another type needs its own line above.
  for (const Entry& e : table())
    if (auto* b = std::get_if<bool*>(&e.field); b && *b != &Use_AppOpen_Ad) **b = false;
}

void Q::FetchRemoteVariables() {
  if (RemoteLinks::fetch)
    for (const Entry& e : table()) RemoteLinks::fetch(e.key, e.field);
  SetLogStatus();
}

void Q::SetLogStatus() {
  const std::string id = RemoteLinks::deviceIdentifier ? RemoteLinks::deviceIdentifier() : std::string();
  if (std::find(deviceIds.begin(), deviceIds.end(), id) != deviceIds.end()) {
    eng::Log::setFilter(eng::LogLevel::Info);
    eng::Log::info("Id Found Enabling All logs.");
  } else {
    // Logged before the filter rises to Warning, which would drop an Info line.
    eng::Log::info("Id not Found Disable All logs.");
    eng::Log::setFilter(eng::LogLevel::Warning);
  }
}
