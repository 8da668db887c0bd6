// Animator: an ordered list of named bool parameters. State clips, chosen by the raised
// flag, add lengths and clip events on top of this.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

struct AnimatorParameter {
  std::string name;
  bool value = false;
};

class Animator : public Component {
 public:
  const std::vector<AnimatorParameter>& parameters() const { return params_; }
  int parameterCount() const { return static_cast<int>(params_.size()); }
  // Adds a bool parameter (no-op when the name exists).
  void addParameter(std::string name, bool value = false) {
    if (find(name)) return;
    params_.push_back({std::move(name), value});
  }
  bool getBool(std::string_view name) const {
    auto* p = find(name);
    return p && p->value;
  }
  // Sets an existing parameter; unknown names are ignored with a warning.
  void setBool(std::string_view name, bool value);
  // How many times setBool changed a value (tests use it to see redundant writes).
  int writeCount() const { return writes_; }

  static void Bind(TypeBuilder<Animator>& t) { t.field("parameters", &Animator::paramNames_, "bool parameter names, in order"); }
  void Awake() override;

 private:
  const AnimatorParameter* find(std::string_view name) const {
    for (auto& p : params_)
      if (p.name == name) return &p;
    return nullptr;
  }
  std::vector<AnimatorParameter> params_;
  std::vector<std::string> paramNames_;
  int writes_ = 0;
};

}  // namespace eng
