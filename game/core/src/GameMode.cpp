/*
 * Turns a mode into its name, seconds into clock text, and the stored number into a valid mode.
 */
#include "game/core/GameMode.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "game/core/Data.h"

namespace Tamsel {

std::string_view GameModeName(GameMode mode) {
  switch (mode) {
    case GameMode::Free: return "Free";
    case GameMode::Night: return "Night";
    case GameMode::Hurry: return "Hurry";
  }
  return "Free";
}

std::string MinutesSeconds(double seconds) {
  // Rounded up before the split into minutes and seconds, so 59.2 becomes 60 and reads "1:00",
  // never "0:60".
  const long long whole = seconds > 0 ? static_cast<long long>(std::ceil(seconds)) : 0;
  const long long s = whole % 60;
  return std::to_string(whole / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

GameMode StoredGameMode() {
  const int stored = Data::GetData_Int(Data::Mode);
  // A key never written reads 0, which is Free, so a fresh store gives no warning.
  if (auto mode = GameModeFromNumber(stored)) return *mode;
  eng::Log::warning(Data::Mode + " holds " + std::to_string(stored) + ", which is no mode: playing the free mode");
  return GameMode::Free;
}

}  // namespace Tamsel
