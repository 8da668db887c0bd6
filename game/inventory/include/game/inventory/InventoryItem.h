// InventoryItem: an object the child can pick up (meat, keys, the bulb, the mop). Picking it up
// moves it into the hand anchor of the inventory, puts its icon into the first free slot and
// hides it; the fixtures that consume items look at the inventory's current item and its type.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector3.h"
#include "engine/render/Outline.h"
#include "game/interaction/GenericInteraction.h"

namespace Tamsel {
class InventoryManager;
}

class InventoryItem : public Tamsel::GenericInteraction {
 public:
  enum class ItemType : std::int32_t { Meat = 0, StoreKey = 1, bulb = 2, BedroomKey = 3, MainDoor_Key = 4, Mop = 5 };

  ItemType itemType = ItemType::Meat;
  eng::Ref<eng::Outline> m_Outline;  // optional; on while the item can be picked and is aimed at
  eng::Vector3 placeIn_Invtry;       // local position under the hand anchor, metres
  eng::Vector3 rotIn_Invtry;         // local Euler angles under the hand anchor, degrees
  std::string sprite;                // slot icon, by sprite name
  bool picked = false;     // in the inventory; the oven clears it when the meat is cooked
  bool baked = false;      // set by the oven
  bool dogEating = false;  // set by the dog bowl; the store key can only be taken after that

  // The mop ignores aiming; the store key is actionable only once the dog eats; every other
  // item while it has not been picked.
  void Interact(bool _status) override;
  // Picks the item up (unless one of its type is held), then finishes the task it belongs to.
  void PerformTask() override;
  // Snaps the item into its place in the hand, without a tween.
  void ResetPos_inPlayer();

  static void Bind(eng::TypeBuilder<InventoryItem>& t);

 private:
  Tamsel::InventoryManager* inventory() const;
  void pickUp(Tamsel::InventoryManager& inv);
  void advanceTasks() const;
};

// The names scene data and the dump use (the numbers are read too).
template <>
struct eng::EnumNames<::InventoryItem::ItemType> {
  static constexpr EnumName<::InventoryItem::ItemType> values[] = {
      {::InventoryItem::ItemType::Meat, "Meat"},
      {::InventoryItem::ItemType::StoreKey, "StoreKey"},
      {::InventoryItem::ItemType::bulb, "bulb"},
      {::InventoryItem::ItemType::BedroomKey, "BedroomKey"},
      {::InventoryItem::ItemType::MainDoor_Key, "MainDoor_Key"},
      {::InventoryItem::ItemType::Mop, "Mop"}};
};
