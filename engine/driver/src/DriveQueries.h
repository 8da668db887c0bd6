// The driver's built-in query answers (object, widget, key) and the number tidying of every
// printed line. ScriptDriver calls these; each answer is a JSON object merged into the line.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"
#include "engine/math/Vector3.h"

namespace eng {

class GameObject;
class KeyValueStore;

// Active flags, world pose (rotation as Euler degrees) and every component's registered fields.
nlohmann::json answerObject(const GameObject& object);
// Text, colour, active and interactable of a widget object; fails when it has no widget.
Result<nlohmann::json> answerWidget(const GameObject& object);
// `type` is "int", "float" or "string"; an absent key reads that kind's default.
nlohmann::json answerKey(const KeyValueStore& store, const std::string& name, const std::string& type);

// Rounds every floating-point number to float precision so that 1.6f prints as 1.6.
void tidyNumbers(nlohmann::json& j);

nlohmann::json toJson(Vector3 v);

}  // namespace eng
