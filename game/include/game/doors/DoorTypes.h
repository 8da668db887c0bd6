// Enumerations shared by the doors, drawers and cabinet doors. Stored as 32-bit ints in scenes.
#pragma once
#include <cstdint>

// Which room a door belongs to; the key rules of Door look at it.
enum class RoomName : std::int32_t {
  StudyRoom = 0,
  TV_Launch = 1,
  Washroom = 2,
  Kitchen = 3,
  Bedroom = 4,
  StorageRoom = 5,
  mainDoor = 6,
};

// A local axis, for the direction a drawer slides.
enum class Axis : std::int32_t { X_axis = 0, Y_axis = 1, Z_axis = 2 };
