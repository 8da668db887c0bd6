/*
 * Turns live objects and stored keys into JSON for the driver's query steps. The three answer
 * functions read the state of the moment and return raw numbers, so a float still carries its
 * widening error when it leaves them. ScriptDriver::query passes the finished answer through
 * tidyNumbers once, just before printing.
 */
#include "DriveQueries.h"

#include <charconv>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace eng {

using json = nlohmann::json;

json toJson(Vector3 v) { return json::array({v.x, v.y, v.z}); }

json answerObject(const GameObject& object) {
  json a;
  a["active"] = object.activeInHierarchy();
  a["activeSelf"] = object.activeSelf();
  a["position"] = toJson(object.transform().position());
  a["rotation"] = toJson(object.transform().eulerAngles());
  json comps = json::object();
  for (auto& c : object.components()) {
    // Skipped components take no name either, so a replacement added in the same frame keeps the
    // bare "Type" key.
    if (c->isPendingDestroy()) continue;
    std::string key = c->type().name;
    // Several components of one type: the second is "Type[1]", and so on.
    for (int n = 1; comps.contains(key); ++n) key = c->type().name + "[" + std::to_string(n) + "]";
    comps[key] = {{"enabled", c->enabled()}, {"fields", dumpFields(*c)}};
  }
  a["components"] = std::move(comps);
  return a;
}

// Either a Graphic or a Selectable is enough; the keys that belong to the other one are then left
// out of the answer, not set to null.
Result<json> answerWidget(const GameObject& object) {
  auto* graphic = object.getComponent<ui::Graphic>();
  auto* selectable = object.getComponent<ui::Selectable>();
  if (!graphic && !selectable) return Result<json>::fail("'" + object.path() + "' has no widget (no Graphic or Selectable)");
  json a;
  a["active"] = object.activeInHierarchy();
  a["activeSelf"] = object.activeSelf();
  // A button's caption is usually a Text on a child; the widget shows that one.
  auto* text = object.getComponent<ui::Text>();
  if (!text) text = object.getComponentInChildren<ui::Text>(true);
  if (text) {
    a["text"] = text->text;
    a["displayText"] = text->displayText();
  }
  if (graphic) {
    const Color& c = graphic->color;
    a["color"] = json::array({c.r, c.g, c.b, c.a});
  }
  if (selectable) {
    a["interactable"] = selectable->interactable;
    a["acceptsInput"] = selectable->acceptsInput();
  }
  if (auto* t = object.getComponent<ui::Toggle>()) a["isOn"] = t->isOn();
  if (auto* s = object.getComponent<ui::Slider>()) a["value"] = s->value();
  if (auto* f = object.getComponent<ui::InputField>()) a["inputText"] = f->text();
  return a;
}

// Any type other than "float" or "string" is read as an integer. "exists" is what tells an absent
// key from one that holds the default value.
json answerKey(const KeyValueStore& store, const std::string& name, const std::string& type) {
  json a;
  a["name"] = name;
  a["type"] = type;
  a["exists"] = store.hasKey(name);
  if (type == "float") a["value"] = store.getFloat(name);
  else if (type == "string") a["value"] = store.getString(name);
  else a["value"] = store.getInt(name);
  return a;
}

// Walks arrays and objects to any depth and rewrites the leaves in place; integers, strings and
// booleans stay as they are.
void tidyNumbers(json& j) {
  if (j.is_structured()) {
    for (auto& v : j) tidyNumbers(v);
    return;
  }
  if (!j.is_number_float()) return;
  double d = j.get<double>();
  if (!std::isfinite(d)) return;
  // Shortest text that reads back as the same float, then read as a double.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(d));
  // Example: 1.6f widened to double is 1.60000002384..., its shortest float text is "1.6", and
  // that reads back as the double 1.6. A double that never was a float is cut to float precision
  // as well.
  double tidy = d;
  std::from_chars(buf, r.ptr, tidy);
  j = tidy;
}

}  // namespace eng
