// Value: the argument of a scene-wired call (a button's click wired to a method with an
// argument) and of delayed calls. Small and copyable.
#pragma once
#include <string>
#include <variant>

#include "engine/core/Object.h"

namespace eng {

enum class ValueKind { None, Bool, Int, Float, String, Object };

struct Value {
  std::variant<std::monostate, bool, int, float, std::string, Ref<Object>> v;

  Value() = default;
  Value(bool b) : v(b) {}                       // NOLINT
  Value(int i) : v(i) {}                        // NOLINT
  Value(float f) : v(f) {}                      // NOLINT
  Value(std::string s) : v(std::move(s)) {}     // NOLINT
  Value(const char* s) : v(std::string(s)) {}   // NOLINT
  Value(Ref<Object> o) : v(o) {}                // NOLINT

  ValueKind kind() const { return static_cast<ValueKind>(v.index()); }
  bool asBool() const { return kind() == ValueKind::Bool ? std::get<bool>(v) : asInt() != 0; }
  int asInt() const {
    switch (kind()) {
      case ValueKind::Bool: return std::get<bool>(v) ? 1 : 0;
      case ValueKind::Int: return std::get<int>(v);
      case ValueKind::Float: return static_cast<int>(std::get<float>(v));
      default: return 0;
    }
  }
  float asFloat() const { return kind() == ValueKind::Float ? std::get<float>(v) : static_cast<float>(asInt()); }
  std::string asString() const { return kind() == ValueKind::String ? std::get<std::string>(v) : std::string(); }
  Object* asObject() const { return kind() == ValueKind::Object ? std::get<Ref<Object>>(v).get() : nullptr; }
};

}  // namespace eng
