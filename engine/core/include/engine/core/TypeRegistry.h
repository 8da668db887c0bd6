// TypeRegistry: every component type declares its fields and its scene-callable methods once,
// in a static Bind(TypeBuilder<T>&) function. The scene loader, its validation, the debug
// dump, delayed calls by name and the scripted-play driver all read this one registry.
//
//   void Door::Bind(eng::TypeBuilder<Door>& t) {
//     t.field("openAngle", &Door::openAngle, "degrees about Y when open").range(0, 180)
//      .field("handle", &Door::handle, "object turned by the motion")
//      .readOnly("isOpen", &Door::isOpen, "whether it stands open now")
//      .method("Toggle", &Door::Toggle);
//   }
//   registry.add<Door>("Door");   // in the layer's registration function
//
// The registry is also the scene format's schema: every field carries a line of help (a test
// fails on one without), numeric fields may carry an inclusive range that scene data must
// keep to, enumerations read and write their names (EnumNames in FieldCodec.h), and
// read-only fields (state the component computes, shown by the dump) are refused when scene
// data writes them. describeTypes() gives the whole schema; `tiptoe types` prints it.
#pragma once
#include <cassert>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Result.h"
#include "engine/core/Value.h"

namespace eng {

using Json = nlohmann::json;

struct FieldDesc {
  std::string name;
  std::string typeName;  // as shown in errors and the dump: "float", "ref<Door>", ...
  std::string help;
  bool readOnly = false;             // computed by the component: dumped, never read from scene data
  std::optional<double> min, max;    // inclusive bounds of a number (or of each number of a list)
  std::vector<std::string> choices;  // an enumeration's names
  // Reads scene data into the component: checks the read-only flag and the range, then the
  // field's codec.
  std::function<Status(Component&, const Json&, LoadContext&)> read;
  std::function<Json(const Component&)> write;
};

// A number (or each number of a list) outside [min, max] fails with the bounds named.
Status checkRange(const Json& j, double min, double max, LoadContext& ctx);

struct MethodDesc {
  std::string name;
  ValueKind arg = ValueKind::None;  // the kind of its one argument, or None
  std::string help;
  std::function<void(Component&, const Value&)> call;
  // Whether this is the method behind a member pointer (its type_info and address), so that
  // C++ can name a method by pointer rather than by string.
  std::function<bool(const std::type_info&, const void*)> is;
};

struct TypeDesc {
  std::string name;
  std::string help;
  const TypeDesc* base = nullptr;
  std::type_index cppType = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract bases
  std::uint8_t callbacks = 0;                          // CallbackBits the type overrides
  std::vector<FieldDesc> fields;
  std::vector<MethodDesc> methods;

  // Looks in this type, then in its bases.
  const FieldDesc* findField(std::string_view n) const;
  const MethodDesc* findMethod(std::string_view n) const;
  // Overloads share a name: picks the one that takes an argument (or the one that takes none).
  const MethodDesc* findMethod(std::string_view n, bool withArgument) const;
  bool isA(const TypeDesc& other) const;
  // Every field of the type and its bases, bases first.
  std::vector<const FieldDesc*> allFields() const;
  // The registered method behind a member pointer, in this type or its bases, or nullptr.
  template <class F>
    requires std::is_member_function_pointer_v<F>
  const MethodDesc* findMethodOf(const F& memberPointer) const {
    for (const TypeDesc* t = this; t; t = t->base)
      for (auto& m : t->methods)
        if (m.is && m.is(typeid(F), &memberPointer)) return &m;
    return nullptr;
  }
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeDesc& d) : d_(d) {}

  template <class F>
  TypeBuilder& field(std::string name, F T::*member, std::string help = {}) {
    FieldDesc f;
    f.name = name;
    f.typeName = FieldCodec<F>::typeName();
    f.help = std::move(help);
    if constexpr (requires { FieldCodec<F>::choices(); }) f.choices = FieldCodec<F>::choices();
    f.read = [member](Component& c, const Json& j, LoadContext& ctx) {
      return FieldCodec<F>::read(j, static_cast<T&>(c).*member, ctx);
    };
    f.write = [member](const Component& c) { return FieldCodec<F>::write(static_cast<const T&>(c).*member); };
    d_.fields.push_back(std::move(f));
    return *this;
  }
  // A field the component computes (a mirror of its state for the dump and the driver).
  template <class F>
  TypeBuilder& readOnly(std::string name, F T::*member, std::string help = {}) {
    field(std::move(name), member, std::move(help));
    d_.fields.back().readOnly = true;
    d_.fields.back().read = [](Component&, const Json&, LoadContext& ctx) {
      return ctx.fail("read-only: the component computes it; remove it from the scene data");
    };
    return *this;
  }
  // Bounds the field added last (inclusive); scene data outside them is an error.
  TypeBuilder& range(double min, double max) {
    FieldDesc& f = d_.fields.back();
    f.min = min;
    f.max = max;
    f.read = [read = std::move(f.read), min, max](Component& c, const Json& j, LoadContext& ctx) -> Status {
      if (auto st = checkRange(j, min, max, ctx); !st) return st;
      return read(c, j, ctx);
    };
    return *this;
  }
  // Adds a test of scene data to the field added last: `why` says what is wrong with a value
  // (the field's codec has read it), or returns "" for a good one.
  TypeBuilder& check(std::function<std::string(const Json&)> why) {
    FieldDesc& f = d_.fields.back();
    f.read = [read = std::move(f.read), why = std::move(why)](Component& c, const Json& j, LoadContext& ctx) -> Status {
      if (auto st = read(c, j, ctx); !st) return st;
      if (std::string reason = why(j); !reason.empty()) return ctx.fail(reason);
      return {};
    };
    return *this;
  }

  TypeBuilder& method(std::string name, void (T::*fn)(), std::string help = {}) {
    d_.methods.push_back({std::move(name), ValueKind::None, std::move(help),
                          [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); }, matcher(fn)});
    return *this;
  }
  template <class A>
  TypeBuilder& method(std::string name, void (T::*fn)(A), std::string help = {}) {
    using Arg = std::remove_cvref_t<A>;
    MethodDesc m{std::move(name), kindOf<Arg>(), std::move(help), {}, matcher(fn)};
    m.call = [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(fromValue<Arg>(v)); };
    d_.methods.push_back(std::move(m));
    return *this;
  }

 private:
  template <class F>
  static std::function<bool(const std::type_info&, const void*)> matcher(F fn) {
    return [fn](const std::type_info& t, const void* p) { return t == typeid(F) && *static_cast<const F*>(p) == fn; };
  }
  template <class A>
  static constexpr ValueKind kindOf() {
    if constexpr (std::is_same_v<A, bool>) return ValueKind::Bool;
    else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>) return ValueKind::Int;
    else if constexpr (std::is_floating_point_v<A>) return ValueKind::Float;
    else if constexpr (std::is_same_v<A, std::string>) return ValueKind::String;
    else return ValueKind::Object;
  }
  template <class A>
  static A fromValue(const Value& v) {
    if constexpr (std::is_same_v<A, bool>) return v.asBool();
    else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>) return static_cast<A>(v.asInt());
    else if constexpr (std::is_floating_point_v<A>) return static_cast<A>(v.asFloat());
    else if constexpr (std::is_same_v<A, std::string>) return v.asString();
    else if constexpr (std::is_pointer_v<A>) return dynamic_cast<A>(v.asObject());
    else return A{};
  }

  TypeDesc& d_;
};

template <class T>
constexpr std::uint8_t callbackBitsOf() {
  std::uint8_t bits = 0;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) bits |= kCbFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) bits |= kCbUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) bits |= kCbLateUpdate;
  return bits;
}

template <class T>
concept HasBind = requires(TypeBuilder<T>& b) { T::Bind(b); };

class TypeRegistry {
 public:
  static TypeRegistry& instance();

  // Registers T under `name` (once; a second call returns the first registration).
  // Base must be registered first, unless it is Component.
  template <class T, class Base = Component>
  TypeDesc& add(std::string name, std::string help = {}) {
    static_assert(std::is_base_of_v<Component, T>);
    if (auto* d = findMutable(name)) return *d;
    auto d = std::make_unique<TypeDesc>();
    d->name = std::move(name);
    d->help = std::move(help);
    d->cppType = typeid(T);
    if constexpr (!std::is_same_v<Base, Component>) d->base = of<Base>();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      d->create = [] { return std::unique_ptr<Component>(new T()); };
    d->callbacks = callbackBitsOf<T>();
    TypeBuilder<T> b(*d);
    if constexpr (HasBind<T>) T::Bind(b);
    return insert(std::move(d));
  }

  const TypeDesc* find(std::string_view name) const;
  template <class T>
  const TypeDesc* of() const {
    auto it = byType_.find(typeid(T));
    return it == byType_.end() ? nullptr : it->second;
  }
  std::vector<const TypeDesc*> all() const;

 private:
  TypeDesc* findMutable(std::string_view name);
  TypeDesc& insert(std::unique_ptr<TypeDesc> d);
  std::vector<std::unique_ptr<TypeDesc>> types_;
  std::map<std::string, TypeDesc*, std::less<>> byName_;
  std::map<std::type_index, TypeDesc*> byType_;
};

template <class T>
void Component::invoke(void (T::*method)(), float delaySeconds) {
  static_assert(std::is_base_of_v<Component, T>);
  const MethodDesc* m = type().findMethodOf(method);
  assert(m && "invoke: the method is not registered with .method() in the type's Bind");
  if (m) invokeMethod(*m, delaySeconds, -1);
}

template <class T>
void Component::cancelInvoke(void (T::*method)()) {
  if (const MethodDesc* m = type().findMethodOf(method)) cancelInvoke(m->name);
}

// Writes a component's registered fields as JSON (the debug dump and the driver use it).
Json dumpFields(const Component& c);

// The scene format's schema: {"types": [{"name", "help", "base", "abstract", "fields":
// [{"name", "type", "default", "help", optional "min", "max", "values", "readOnly"}],
// "methods": [{"name", "argument", "help"}]}]}, types by name. A field's own type lists only
// its own fields; "base" names where the rest come from.
Json describeTypes(const TypeRegistry& registry);


}  // namespace eng
