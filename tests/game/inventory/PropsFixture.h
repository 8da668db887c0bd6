// The GamePlay scene with its props (items, doors, drawers, the fridge door), sound switched
// on and the first objective's pop-up settled, so a test sees only its own messages. Also
// jumps the task list to any number and reports the last effect the audio manager started.
#pragma once
#include <string>

#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioBackend.h"
#include "game/core/Data.h"
#include "game/inventory/InventoryItem.h"
#include "game/inventory/InventoryManager.h"
#include "game/support/GameplayFixture.h"

namespace test {

class Props : public Gameplay {
 protected:
  void SetUp() override {
    load();
    Tamsel::Data::SetData_Int(Tamsel::Data::FileSound, 1);
    seconds(2.5);  // the first objective's pop-up has closed
    ASSERT_FALSE(messageShown());
  }

  Tamsel::InventoryManager* inv() { return comp<Tamsel::InventoryManager>("Inventory"); }
  InventoryItem* item(const std::string& name) { return comp<InventoryItem>(("Props/" + name).c_str()); }
  eng::GameObject* slot(int i) { return obj(("HUD/General/Inventory/Slot" + std::to_string(i)).c_str()); }
  bool markerOn(int i) { return slot(i)->transform().child(0)->gameObject().activeSelf(); }
  std::string icon(int i) {
    return slot(i)->transform().child(1)->gameObject().getComponent<eng::ui::Image>()->sprite;
  }
  InventoryItem* current() { return inv()->currentInventoryItems.get(); }

  // Picks the item up and taps its slot, so it is the current item, shown in the hand.
  InventoryItem* hold(const std::string& name) {
    InventoryItem* it = item(name);
    it->PerformTask();
    for (int i = 0; i < static_cast<int>(inv()->inventoryItems.size()); ++i)
      if (inv()->inventoryItems[static_cast<std::size_t>(i)].get() == it) inv()->InventryClick(i);
    EXPECT_EQ(current(), it);
    return it;
  }

  // Replaces the task list by blank tasks 0..n+1 and makes task n current.
  void jumpToTask(int n) {
    auto* tm = tasks();
    tm->tasks.clear();
    for (int i = 0; i <= n + 1; ++i) {
      auto* t = world.createObject("Blank" + std::to_string(i))->addComponent<Tamsel::Task>();
      t->taskNumber = i;
      tm->tasks.push_back(t);
    }
    Tamsel::Data::SetData_Int(Tamsel::Data::TaskNumber, n);
    tm->Init_Task();
    ASSERT_EQ(currentTask(), n);
  }

  // The pop-up opens at once when a message is shown.
  bool messageShown() { return active("HUD/InstantDialogue"); }
  // Lets the pop-up type its text and returns it.
  std::string message() {
    seconds(1.0);
    return text("HUD/InstantDialogue/Text");
  }

  // The clip of the newest voice: Play_Sfx and the clicks stop the effects source first.
  std::string lastClip() {
    auto& backend = static_cast<eng::NullAudioBackend&>(world.service<eng::AudioService>()->backend());
    const eng::NullVoice* v = backend.voice(static_cast<eng::VoiceId>(backend.startCount()));
    return v ? v->clip : "";
  }
};

}  // namespace test
