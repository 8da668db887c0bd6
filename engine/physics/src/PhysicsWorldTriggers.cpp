// step(): trigger contacts of the tracker colliders, diffed against the previous step.
#include <algorithm>
#include <cassert>

#include "engine/physics/PhysicsWorld.h"
#include "PhysicsWorldImpl.h"

namespace eng {

using physics::ColliderRecord;

void PhysicsWorld::step() {
  Impl& w = *impl_;
  assert(!w.dispatching && "PhysicsWorld::step called from a trigger callback");

  w.maintainTree();

  // Current contacts, tracker by tracker, each tracker's triggers by creation order.
  w.nextContacts.clear();
  // The diff below walks both contact lists in ascending tracker serial, so trackers has to be in
  // that order.
  for (uint32_t ti : w.trackers) {
    const ColliderRecord& tracker = w.slots[ti];
    // A disabled tracker adds no contacts, so those it had last step turn into exits.
    if (!tracker.enabled) continue;
    std::size_t first = w.nextContacts.size();
    w.forEachInBox(tracker.aabbMin, tracker.aabbMax, [&](uint32_t index) {
      const ColliderRecord& c = w.slots[index];
      // Without the index test, a tracker that is itself a trigger would meet itself.
      if (index == ti || !c.isTrigger || !c.enabled || ((tracker.triggerMask >> c.layer) & 1u) == 0) return;
      if (!physics::collidersOverlap(tracker, c)) return;
      Impl::Contact k;
      // userData is stored with the contact, so an exit is reported with the values from the last
      // step in which the two touched.
      k.info = {tracker.id(ti), c.id(index), tracker.userData, c.userData};
      k.trackerSerial = tracker.serial;
      k.triggerSerial = c.serial;
      w.nextContacts.push_back(k);
    });
    std::sort(w.nextContacts.begin() + static_cast<std::ptrdiff_t>(first), w.nextContacts.end());
  }

  // Diff against the last step, one tracker at a time: exits, enters, then stays.
  w.events.clear();
  for (const TriggerContact& c : w.removedExits) w.events.emplace_back(Impl::EventKind::Exit, c);
  w.removedExits.clear();
  const auto& before = w.contacts;
  const auto& now = w.nextContacts;
  std::size_t i = 0, j = 0;
  while (i < before.size() || j < now.size()) {
    // Takes the lower tracker serial of the two lists, with UINT64_MAX for an exhausted one. A
    // tracker present in only one list gets an empty range in the other.
    uint64_t tracker = std::min(i < before.size() ? before[i].trackerSerial : UINT64_MAX,
                                j < now.size() ? now[j].trackerSerial : UINT64_MAX);
    std::size_t i1 = i, j1 = j;
    while (i1 < before.size() && before[i1].trackerSerial == tracker) ++i1;
    while (j1 < now.size() && now[j1].trackerSerial == tracker) ++j1;
    // Both ranges ascend by trigger serial, so one forward pass each finds the differences. With
    // before {2, 5} and now {5, 9} the events are exit 2, enter 9, then stay 5 and 9: a new
    // contact gets enter and stay in the same step.
    for (std::size_t a = i, b = j; a < i1; ++a) {
      while (b < j1 && now[b].triggerSerial < before[a].triggerSerial) ++b;
      if (b == j1 || now[b].triggerSerial != before[a].triggerSerial)
        w.events.emplace_back(Impl::EventKind::Exit, before[a].info);
    }
    for (std::size_t b = j, a = i; b < j1; ++b) {
      while (a < i1 && before[a].triggerSerial < now[b].triggerSerial) ++a;
      if (a == i1 || before[a].triggerSerial != now[b].triggerSerial)
        w.events.emplace_back(Impl::EventKind::Enter, now[b].info);
    }
    for (std::size_t b = j; b < j1; ++b) w.events.emplace_back(Impl::EventKind::Stay, now[b].info);
    i = i1;
    j = j1;
  }
  w.contacts.swap(w.nextContacts);

  // Callbacks last, so a listener that removes or edits colliders only affects the next step.
  TriggerListener* listener = w.listener;
  // Contacts are recorded with or without a listener, but the events of a step without one are
  // dropped.
  if (!listener) return;
  w.dispatching = true;
  for (const auto& [kind, contact] : w.events) {
    switch (kind) {
      case Impl::EventKind::Enter: listener->onTriggerEnter(contact); break;
      case Impl::EventKind::Stay: listener->onTriggerStay(contact); break;
      case Impl::EventKind::Exit: listener->onTriggerExit(contact); break;
    }
  }
  w.dispatching = false;
}

}  // namespace eng
