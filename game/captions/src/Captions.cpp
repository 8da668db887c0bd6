/*
 * Keeps a list of which source is making which sound and turns it into one line of text. Cue finds
 * the current world's instance and hands over to set, which edits the list. Awake, SetEnabled, set
 * and LateUpdate all go through refresh, which drops dead sources, asks line for the text and
 * writes it to the widgets. The list is kept up even while captions are off, so switching them on
 * shows sounds already running.
 */
#include "game/captions/Captions.h"

#include <algorithm>

#include "game/core/Data.h"
#include "engine/locale/Localisation.h"
#include "game/core/WorldState.h"

namespace Tamsel {

namespace {

// The current world's registered captions, if any.
Captions* live() {
  eng::Ref<Captions>* slot = WorldState<eng::Ref<Captions>>::ofCurrent();
  return slot ? slot->get() : nullptr;
}
const std::string kSeparator = ", ";
}

void Captions::Bind(eng::TypeBuilder<Captions>& t) {
  t.field("captionPanel", &Captions::captionPanel, "shown while a caption is on the line")
      .field("captionLine", &Captions::captionLine, "the text the cues are written into");
}

void Captions::Awake() {
  RegisterSceneSingleton(WorldState<eng::Ref<Captions>>::of(world()), this);
  // A copy of the stored setting, so the refresh on each frame need not read the store; SetEnabled
  // keeps the two in step.
  enabled_ = Enabled();
  refresh();
}

void Captions::Cue(const eng::Object* source, const std::string& cue, bool on) {
  if (Captions* c = live()) c->set(source, cue, on);
}

bool Captions::Enabled() { return Data::GetData_Int(settingKey) == 1; }

void Captions::SetEnabled(bool on) {
  Data::SetData_Int(settingKey, on ? 1 : 0);
  if (Captions* c = live()) {
    c->enabled_ = on;
    c->refresh();
  }
}

void Captions::set(const eng::Object* source, const std::string& cue, bool on) {
  // An entry is the pair of source and cue: two barking dogs make two entries, and the caption
  // stays until both have stopped.
  auto same = [&](const Entry& e) { return e.source.get() == source && e.cue == cue; };
  auto it = std::find_if(entries_.begin(), entries_.end(), same);
  if (on && it == entries_.end()) entries_.push_back({eng::Ref<eng::Object>(const_cast<eng::Object*>(source)), cue});
  if (!on && it != entries_.end()) entries_.erase(it);
  refresh();
}

std::string Captions::line() const {
  if (!enabled_) return {};
  std::vector<std::string> shown;
  // The source is tested here too, because line can be called after a source dies and before the
  // next refresh.
  for (const Entry& e : entries_)
    if (e.source && std::find(shown.begin(), shown.end(), e.cue) == shown.end()) shown.push_back(e.cue);
  std::string out;
  // Each cue is drawn in the player's language; the joined line has no entry of its own.
  for (const std::string& s : shown) out += (out.empty() ? "" : kSeparator) + eng::locale::translate(world(), s);
  return out;
}

void Captions::refresh() {
  std::erase_if(entries_, [](const Entry& e) { return !e.source; });
  const std::string text = line();
  // Runs on each frame, so the widgets are written only when something changed.
  if (auto* t = captionLine.get(); t && t->text != text) t->text = text;
  if (auto* p = captionPanel.get(); p && p->activeSelf() != !text.empty()) p->setActive(!text.empty());
}

}  // namespace Tamsel
