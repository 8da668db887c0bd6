// DogBowl: where the child puts the meat for the guard dog. Used once: the meat (raw or
// cooked) leaves the inventory, settles into the bowl over 1 s, and then the dog eats and its
// guarded key can be taken; task 5 finishes if it is current.
#pragma once
#include "engine/core/TypeRegistry.h"
#include "engine/render/Outline.h"
#include "game/interaction/GenericInteraction.h"

namespace Tamsel {

class Dog;

class DogBowl : public GenericInteraction {
 public:
  static constexpr int kFeedTask = 5;
  static constexpr float kSettleSeconds = 1.0f;  // the meat's move and turn into the bowl

  eng::Ref<Dog> dog;

  // Actionable while unused; the outline follows the aim.
  void Interact(bool _status) override;
  // Needs meat in the hand; see the class comment.
  void PerformTask() override;

  static void Bind(eng::TypeBuilder<DogBowl>& t);

 private:
  void fed();

  eng::Ref<eng::Outline> m_Outline;
  bool used = false;
};

}  // namespace Tamsel
