// Enumerations shared by the doors, drawers and cabinet doors. Stored as 32-bit ints in scenes.
#pragma once
#include "engine/core/FieldCodec.h"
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

// The names scene data and the dump use (the numbers are read too).
template <>
struct eng::EnumNames<::RoomName> {
  static constexpr EnumName<::RoomName> values[] = {
      {::RoomName::StudyRoom, "StudyRoom"},
      {::RoomName::TV_Launch, "TV_Launch"},
      {::RoomName::Washroom, "Washroom"},
      {::RoomName::Kitchen, "Kitchen"},
      {::RoomName::Bedroom, "Bedroom"},
      {::RoomName::StorageRoom, "StorageRoom"},
      {::RoomName::mainDoor, "mainDoor"}};
};

template <>
struct eng::EnumNames<::Axis> {
  static constexpr EnumName<::Axis> values[] = {
      {::Axis::X_axis, "X_axis"},
      {::Axis::Y_axis, "Y_axis"},
      {::Axis::Z_axis, "Z_axis"}};
};
