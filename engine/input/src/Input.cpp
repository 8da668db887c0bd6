/*
 * Keeps the set of held keys and turns each press or release into down and up edges for the key
 * and for the actions bound to it. Bindings are stored in both directions, by key to find what a
 * press changes and by action to find what holds it. An action's state is worked out from its
 * bound keys on demand, so both edge methods compare it before and after they change the held set.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace eng {

InputState::InputState() {
  for (const auto& b : kDefaultBindings) bind(b.action, b.key);
}

InputState& InputState::of(World& world) {
  if (auto* s = world.service<InputState>()) return *s;
  return world.addService(std::make_unique<InputState>());
}

void InputState::bind(const std::string& action, const std::string& key) {
  auto& actions = actionsOfKey_[key];
  if (std::find(actions.begin(), actions.end(), action) != actions.end()) return;
  actions.push_back(action);
  keysOfAction_[action].push_back(key);
}

std::vector<std::string> InputState::keysOf(const std::string& action) const {
  auto it = keysOfAction_.find(action);
  return it == keysOfAction_.end() ? std::vector<std::string>{} : it->second;
}

std::vector<std::string> InputState::affected(const std::string& key) const {
  std::vector<std::string> names{key};
  if (auto it = actionsOfKey_.find(key); it != actionsOfKey_.end())
    names.insert(names.end(), it->second.begin(), it->second.end());
  return names;
}

bool InputState::key(const std::string& k) const {
  if (held_.count(k)) return true;
  auto it = keysOfAction_.find(k);
  if (it == keysOfAction_.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(), [&](const std::string& b) { return held_.count(b) != 0; });
}

void InputState::pressKey(const std::string& key) {
  const auto names = affected(key);
  std::vector<bool> before;
  // Must be read before the insert: with E held, pressing Pad South finds Action already held, so
  // only Pad South goes down.
  for (const auto& n : names) before.push_back(this->key(n));
  held_.insert(key);
  for (std::size_t i = 0; i < names.size(); ++i)
    if (!before[i] || names[i] == key) down_.insert(names[i]);
}

void InputState::releaseKey(const std::string& key) {
  const auto names = affected(key);
  std::vector<bool> before;
  for (const auto& n : names) before.push_back(this->key(n));
  held_.erase(key);
  // Releasing E while Pad South is held leaves Action held, so only E goes up.
  for (std::size_t i = 0; i < names.size(); ++i)
    if ((before[i] && !this->key(names[i])) || names[i] == key) up_.insert(names[i]);
}

}  // namespace eng
