// GameMode: which of the menu's modes the house is played in. The menu stores the chosen
// card's index under "ModeNumber_" (Data::Mode); the game manager reads it once when the
// house starts and every system asks the hub, never the store.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/FieldCodec.h"

namespace Tamsel {

// The numbers are the menu cards' indices and the stored values; never renumber them.
enum class GameMode : int { Free = 0, Night = 1, Hurry = 2 };

inline constexpr int kGameModeCount = 3;

// The mode a stored or typed number names; none for any other number.
constexpr std::optional<GameMode> GameModeFromNumber(int number) {
  if (number < 0 || number >= kGameModeCount) return std::nullopt;
  return static_cast<GameMode>(number);
}

constexpr int GameModeNumber(GameMode mode) { return static_cast<int>(mode); }

// "Free", "Night", "Hurry": the mode's name in logs, the dump and the driver.
std::string_view GameModeName(GameMode mode);

// "m:ss" for a clock or a best time, seconds rounded up (0.2 s left reads "0:01"); negative
// reads "0:00".
std::string MinutesSeconds(double seconds);

// The mode the house starts in from the stored "ModeNumber_": a value no mode has (a store
// written by a later version, or edited) plays the free mode, with a warning.
GameMode StoredGameMode();

}  // namespace Tamsel

// The names scene data and the dump use (the numbers are read too).
template <>
struct eng::EnumNames<Tamsel::GameMode> {
  static constexpr EnumName<Tamsel::GameMode> values[] = {{Tamsel::GameMode::Free, "Free"},
                                                          {Tamsel::GameMode::Night, "Night"},
                                                          {Tamsel::GameMode::Hurry, "Hurry"}};
};
