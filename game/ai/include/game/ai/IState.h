// The states of the game's walking characters and the contract that runs them. Ai_System
// implements IState; a state's operation is called on every physics step while it is current.
#pragma once
#include "engine/core/FieldCodec.h"

namespace Tamsel {

// Named in scene data and the debug dump; the numbers are read too.
enum class States : int {
  Idle = 0,
  Sitting = 1,
  Petrolling = 2,
  Chasing = 3,
  Attack = 4,
  Dead = 5,
  other = 6,
};

class IState {
 public:
  virtual ~IState() = default;
  virtual void Idle() = 0;
  virtual void Sitting() = 0;
  virtual void Petrolling() = 0;
  virtual void Chasing() = 0;
  virtual void Attack() = 0;
  virtual void Dead() = 0;
  virtual void Custom() = 0;
};

}  // namespace Tamsel

// The names scene data and the dump use (the numbers are read too).
template <>
struct eng::EnumNames<Tamsel::States> {
  static constexpr EnumName<Tamsel::States> values[] = {
      {Tamsel::States::Idle, "Idle"},
      {Tamsel::States::Sitting, "Sitting"},
      {Tamsel::States::Petrolling, "Petrolling"},
      {Tamsel::States::Chasing, "Chasing"},
      {Tamsel::States::Attack, "Attack"},
      {Tamsel::States::Dead, "Dead"},
      {Tamsel::States::other, "other"}};
};
