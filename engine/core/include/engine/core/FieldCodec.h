// FieldCodec<T>: how one field type is read from scene data and written to the dump.
// Supported: bool, int, float, double, string, enums (by name when the enum declares its
// names with EnumNames, else as ints), Vector2, Vector3, Color,
// Quaternion (as Euler degrees), Ref<GameObject>, Ref<T> to a component or interface,
// std::vector of any of these, and Event<...> (scene-wired listeners).
//
// References in scene data are object paths within the scene: "House/Kitchen/Door";
// a component is "House/Kitchen/Door:Door" (type after the colon), or just the path, which
// takes the first component of the field's type on that object. null means none. A path
// that starts with "./" (or is "." alone) is relative to the root of the prefab instance that
// holds the object being read (the scene root outside any instance); the scene loader's
// resolveObject applies that rule.
#pragma once
#include <climits>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/core/JsonText.h"
#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "engine/core/Value.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

class GameObject;
class Component;
struct MethodDesc;

// What the loader knows while it reads one field: where it is (for messages) and how to
// find the objects that references name.
struct LoadContext {
  std::string file;
  std::string objectPath;
  std::string typeName;
  std::string fieldName;
  // How messages name the object when it is not plain `objectPath`: inside a prefab instance,
  // "House/Door (prefab prefabs/Door.json): Handle". Empty for "object 'A/B'".
  std::string objectLabel;
  std::function<GameObject*(std::string_view path)> resolveObject;
  // Why resolveObject's last null was not plain absence ("two objects have the path 'A/B'"),
  // set by the resolver; empty when nothing was there.
  std::string resolveError;

  // "file: object 'A/B': Type.field: message", or "file: <objectLabel>: Type.field: message"
  Status fail(std::string_view message) const;
};

namespace detail {
std::string describeJson(const nlohmann::json& j);
// The range of integers a field of type T holds, as long long.
template <class T>
constexpr long long intMin() {
  return static_cast<long long>(std::numeric_limits<T>::min());
}
template <class T>
constexpr long long intMax() {
  if constexpr (std::numeric_limits<T>::max() > static_cast<unsigned long long>(LLONG_MAX)) return LLONG_MAX;
  else return static_cast<long long>(std::numeric_limits<T>::max());
}
// Reads a number that a float holds (a double always holds a parsed JSON number).
template <class T>
bool readReal(const nlohmann::json& j, T& out) {
  if (!j.is_number()) return false;
  const double v = j.get<double>();
  if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max())) return false;
  out = static_cast<T>(v);
  return true;
}
std::string integerRange(long long lo, long long hi);
std::string objectPathOf(const Object* o);
// Resolves "path:Type" to that component, or "path" to the first component that `accepts`.
Result<Component*> resolveComponent(const nlohmann::json& j, LoadContext& ctx, bool (*accepts)(Component*) = nullptr);
Result<GameObject*> resolveGameObject(const nlohmann::json& j, LoadContext& ctx);
Result<PersistentCall> readPersistentCall(const nlohmann::json& j, LoadContext& ctx);
nlohmann::json writePersistentCall(const PersistentCall& c);
}  // namespace detail

template <class T, class = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static std::string typeName() { return "bool"; }
  static Status read(const nlohmann::json& j, bool& out, LoadContext& ctx) {
    if (!j.is_boolean()) return ctx.fail("expected true or false, got " + detail::describeJson(j));
    out = j.get<bool>();
    return {};
  }
  static nlohmann::json write(bool v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static std::string typeName() { return "int"; }
  static Status read(const nlohmann::json& j, T& out, LoadContext& ctx) {
    long long v = 0;
    if (!jsonIntegerIn(j, detail::intMin<T>(), detail::intMax<T>(), v)) {
      if (!j.is_number_integer()) return ctx.fail("expected an integer, got " + detail::describeJson(j));
      return ctx.fail("expected an integer " + detail::integerRange(detail::intMin<T>(), detail::intMax<T>()) +
                      ", got " + detail::describeJson(j));
    }
    out = static_cast<T>(v);
    return {};
  }
  static nlohmann::json write(T v) { return v; }
};

// An enumeration's names for scene data and the schema. Declare them once beside the enum:
//
//   template <> struct eng::EnumNames<Light::Kind> {
//     static constexpr EnumName<Light::Kind> values[] = {{Light::Kind::Directional, "Directional"},
//                                                        {Light::Kind::Point, "Point"}};
//   };
//
// A field of a named enum reads a name or one of the listed numbers (older scene data), and
// writes the name. An enum without names reads and writes plain integers.
template <class E>
struct EnumName {
  E value;
  const char* name;
};
template <class E>
struct EnumNames;
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::values; };

namespace detail {
// "unknown value "X" for this field; expected one of A, B, C (or their numbers 0, 1, 2)"
std::string enumChoicesError(const nlohmann::json& j, std::span<const std::string> names, std::span<const long long> numbers);
}  // namespace detail

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static std::string typeName() { return "enum"; }
  // The names in declaration order (empty for an enum without names).
  static std::vector<std::string> choices() {
    std::vector<std::string> out;
    if constexpr (NamedEnum<T>)
      for (auto& v : EnumNames<T>::values) out.emplace_back(v.name);
    return out;
  }
  static Status read(const nlohmann::json& j, T& out, LoadContext& ctx) {
    if constexpr (NamedEnum<T>) {
      for (auto& v : EnumNames<T>::values) {
        bool hit = j.is_string() ? j.get_ref<const std::string&>() == v.name
                                 : j.is_number_integer() && j.get<long long>() == static_cast<long long>(v.value);
        if (hit) {
          out = v.value;
          return {};
        }
      }
      std::vector<long long> numbers;
      for (auto& v : EnumNames<T>::values) numbers.push_back(static_cast<long long>(v.value));
      auto names = choices();
      return ctx.fail(detail::enumChoicesError(j, names, numbers));
    } else {
      long long v = 0;
      if (!jsonIntegerIn(j, INT_MIN, INT_MAX, v))
        return ctx.fail("expected an integer (enum value), got " + detail::describeJson(j));
      out = static_cast<T>(v);
      return {};
    }
  }
  static nlohmann::json write(T v) {
    if constexpr (NamedEnum<T>)
      for (auto& e : EnumNames<T>::values)
        if (e.value == v) return e.name;
    return static_cast<long long>(v);
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static std::string typeName() { return std::is_same_v<T, float> ? "float" : "double"; }
  static Status read(const nlohmann::json& j, T& out, LoadContext& ctx) {
    if (!j.is_number()) return ctx.fail("expected a number, got " + detail::describeJson(j));
    if (!detail::readReal(j, out))
      return ctx.fail("a number out of range for a " + typeName() + ", got " + detail::describeJson(j));
    return {};
  }
  static nlohmann::json write(T v) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static std::string typeName() { return "string"; }
  static Status read(const nlohmann::json& j, std::string& out, LoadContext& ctx) {
    if (!j.is_string()) return ctx.fail("expected a string, got " + detail::describeJson(j));
    out = j.get<std::string>();
    return {};
  }
  static nlohmann::json write(const std::string& v) { return v; }
};

namespace detail {
// Reads an array of `n` (or, when `optional` > 0, n - optional..n) numbers into out.
Status readFloats(const nlohmann::json& j, float* out, int n, int optional, LoadContext& ctx);
}  // namespace detail

template <>
struct FieldCodec<Vector3> {
  static std::string typeName() { return "vector3"; }
  static Status read(const nlohmann::json& j, Vector3& out, LoadContext& ctx) {
    float f[3];
    if (auto s = detail::readFloats(j, f, 3, 0, ctx); !s) return s;
    out = {f[0], f[1], f[2]};
    return {};
  }
  static nlohmann::json write(const Vector3& v) { return {v.x, v.y, v.z}; }
};

template <>
struct FieldCodec<Vector2> {
  static std::string typeName() { return "vector2"; }
  static Status read(const nlohmann::json& j, Vector2& out, LoadContext& ctx) {
    float f[2];
    if (auto s = detail::readFloats(j, f, 2, 0, ctx); !s) return s;
    out = {f[0], f[1]};
    return {};
  }
  static nlohmann::json write(const Vector2& v) { return {v.x, v.y}; }
};

template <>
struct FieldCodec<Color> {
  static std::string typeName() { return "color"; }
  static Status read(const nlohmann::json& j, Color& out, LoadContext& ctx) {
    float f[4] = {1, 1, 1, 1};
    if (auto s = detail::readFloats(j, f, 4, 1, ctx); !s) return s;
    out = {f[0], f[1], f[2], f[3]};
    return {};
  }
  static nlohmann::json write(const Color& c) { return {c.r, c.g, c.b, c.a}; }
};

template <>
struct FieldCodec<Quaternion> {
  static std::string typeName() { return "euler"; }
  static Status read(const nlohmann::json& j, Quaternion& out, LoadContext& ctx) {
    float f[3];
    if (auto s = detail::readFloats(j, f, 3, 0, ctx); !s) return s;
    out = Quaternion::euler(f[0], f[1], f[2]);
    return {};
  }
  static nlohmann::json write(const Quaternion& q) {
    auto e = q.eulerAngles();
    return {e.x, e.y, e.z};
  }
};

template <>
struct FieldCodec<Ref<GameObject>> {
  static std::string typeName() { return "ref<GameObject>"; }
  static Status read(const nlohmann::json& j, Ref<GameObject>& out, LoadContext& ctx);
  static nlohmann::json write(const Ref<GameObject>& r);
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<!std::is_same_v<T, GameObject>>> {
  static std::string typeName() { return "ref<component>"; }
  static Status read(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx) {
    if (j.is_null()) {
      out = nullptr;
      return {};
    }
    auto c = detail::resolveComponent(j, ctx, [](Component* x) { return dynamic_cast<T*>(x) != nullptr; });
    if (!c) return c.status();
    T* t = dynamic_cast<T*>(c.value());
    if (!t) return ctx.fail("the component at " + detail::describeJson(j) + " is not of the field's type");
    out = refTo(t);
    return {};
  }
  static nlohmann::json write(const Ref<T>& r) {
    auto* p = r.get();
    if (!p) return nullptr;
    return detail::objectPathOf(dynamic_cast<const Object*>(p));
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string typeName() { return "list<" + FieldCodec<T>::typeName() + ">"; }
  static Status read(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx) {
    if (!j.is_array()) return ctx.fail("expected a list, got " + detail::describeJson(j));
    std::vector<T> items(j.size());
    std::string field = ctx.fieldName;
    for (std::size_t i = 0; i < j.size(); ++i) {
      ctx.fieldName = field + "[" + std::to_string(i) + "]";
      if (auto s = FieldCodec<T>::read(j[i], items[i], ctx); !s) return s;
    }
    ctx.fieldName = field;
    out = std::move(items);
    return {};
  }
  static nlohmann::json write(const std::vector<T>& v) {
    auto a = nlohmann::json::array();
    for (auto& e : v) a.push_back(FieldCodec<T>::write(e));
    return a;
  }
};

template <class... Args>
struct FieldCodec<Event<Args...>> {
  static std::string typeName() { return "event"; }
  static Status read(const nlohmann::json& j, Event<Args...>& out, LoadContext& ctx) {
    if (!j.is_array()) return ctx.fail("expected a list of listeners, got " + detail::describeJson(j));
    for (std::size_t i = 0; i < j.size(); ++i) {
      auto call = detail::readPersistentCall(j[i], ctx);
      if (!call) return call.status();
      out.addPersistent(call.value());
    }
    return {};
  }
  static nlohmann::json write(const Event<Args...>& e) {
    auto a = nlohmann::json::array();
    for (auto& c : e.persistentCalls()) a.push_back(detail::writePersistentCall(c));
    return a;
  }
};

}  // namespace eng
