/*
 * Keeps runtime descriptions of component types and turns them into lookups, JSON dumps and load
 * errors. The registry owns the descriptors, and base pointers link them, so field and method
 * searches climb from a type to its ancestors. During loading, the helpers in detail turn JSON
 * into object, component and listener references, asking the LoadContext to resolve paths and to
 * word failures. A listener read this way holds a pointer to its MethodDesc, which
 * invokePersistent later calls with a fixed or an event-supplied argument.
 */
#include "engine/core/TypeRegistry.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/JsonText.h"

namespace eng {

// Climbs from this type to its ancestors, so a field declared in a derived type hides one of the
// same name in a base. The result points into the declaring type's own fields and is null when no
// level has the name.
const FieldDesc* TypeDesc::findField(std::string_view n) const {
  for (const TypeDesc* t = this; t; t = t->base)
    for (auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const MethodDesc* TypeDesc::findMethod(std::string_view n) const {
  for (const TypeDesc* t = this; t; t = t->base)
    for (auto& m : t->methods)
      if (m.name == n) return &m;
  return nullptr;
}

// Searches the whole base chain for a method matching both the name and whether it takes an
// argument, before settling for the name alone. With Open() on a derived type and Open(int) on its
// base, asking for an argument gives the base's version. Because of the fallback the result may
// still have the other shape, so a caller has to look at its arg.
const MethodDesc* TypeDesc::findMethod(std::string_view n, bool withArgument) const {
  for (const TypeDesc* t = this; t; t = t->base)
    for (auto& m : t->methods)
      if (m.name == n && (m.arg != ValueKind::None) == withArgument) return &m;
  return findMethod(n);
}

// Compares addresses rather than names, so both sides must be the registered descriptors and not
// copies. A type counts as being itself.
bool TypeDesc::isA(const TypeDesc& other) const {
  for (const TypeDesc* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

std::vector<const FieldDesc*> TypeDesc::allFields() const {
  std::vector<const FieldDesc*> out;
  // Recursion puts the root ancestor's fields first and this type's own last.
  if (base) out = base->allFields();
  for (auto& f : fields) out.push_back(&f);
  return out;
}

// The local static is built on the first call, so code that registers types during static
// initialisation still finds a constructed registry.
TypeRegistry& TypeRegistry::instance() {
  static TypeRegistry r;
  return r;
}

const TypeDesc* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

TypeDesc* TypeRegistry::findMutable(std::string_view name) {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

// Takes ownership. The reference is taken before the move and stays valid afterwards, because
// types_ holds the unique_ptr and the descriptor itself does not move when types_ grows.
TypeDesc& TypeRegistry::insert(std::unique_ptr<TypeDesc> d) {
  TypeDesc& ref = *d;
  byName_[ref.name] = &ref;
  byType_[ref.cppType] = &ref;
  types_.push_back(std::move(d));
  return ref;
}

std::vector<const TypeDesc*> TypeRegistry::all() const {
  std::vector<const TypeDesc*> out;
  for (auto& t : types_) out.push_back(t.get());
  return out;
}

Json dumpFields(const Component& c) {
  Json j = Json::object();
  // Base fields come first, so when a derived type repeats a field name its value overwrites the
  // base's, in line with what findField returns.
  for (auto* f : c.type().allFields()) j[f->name] = f->write(c);
  return j;
}

namespace {

// Turns a whole bound into an integer before dumping it: 100.0 is dumped as the integer 100, while
// 0.5 stays a double.
std::string formatNumber(double v) {
  Json j = v;
  if (v == static_cast<double>(static_cast<long long>(v))) j = static_cast<long long>(v);
  return eng::dumpJson(j);
}

Json describeField(const FieldDesc& f, const Component* sample) {
  Json j = {{"name", f.name}, {"type", f.typeName}, {"help", f.help}};
  // Without a sample the key is still present, with a null value. The limits, choices and
  // read-only flag below are left out altogether when they do not apply.
  j["default"] = sample ? f.write(*sample) : Json();
  if (f.min) j["min"] = *f.min;
  if (f.max) j["max"] = *f.max;
  if (!f.choices.empty()) j["values"] = f.choices;
  if (f.readOnly) j["readOnly"] = true;
  return j;
}

const char* argumentName(ValueKind k) {
  switch (k) {
    case ValueKind::None: return "none";
    case ValueKind::Bool: return "bool";
    case ValueKind::Int: return "int";
    case ValueKind::Float: return "float";
    case ValueKind::String: return "string";
    default: return "object";
  }
}

}  // namespace

Json describeTypes(const TypeRegistry& registry) {
  auto types = registry.all();
  // Sorting by name makes the output independent of registration order. It also settles which
  // concrete type lends its defaults to an abstract base: the first by name.
  std::sort(types.begin(), types.end(), [](auto* a, auto* b) { return a->name < b->name; });
  Json out = Json::array();
  for (const TypeDesc* t : types) {
    // Defaults are read from a fresh instance: of the type, or for an abstract base of the
    // first concrete type derived from it (a base with none shows null).
    const TypeDesc* concrete = t->create ? t : nullptr;
    // Runs only when the type cannot be created itself, and stops at the first creatable
    // descendant.
    for (std::size_t i = 0; !concrete && i < types.size(); ++i)
      if (types[i]->create && types[i]->isA(*t)) concrete = types[i];
    std::unique_ptr<Component> sample = concrete ? concrete->create() : nullptr;
    Json fields = Json::array();
    // Lists just the fields this type declares. Inherited ones appear under the type named in
    // "base", so a reader has to follow that chain for the full set.
    for (auto& f : t->fields) fields.push_back(describeField(f, sample.get()));
    Json methods = Json::array();
    for (auto& m : t->methods) methods.push_back({{"name", m.name}, {"argument", argumentName(m.arg)}, {"help", m.help}});
    Json j = {{"name", t->name}, {"help", t->help}, {"abstract", !t->create}, {"fields", fields}, {"methods", methods}};
    j["base"] = t->base ? Json(t->base->name) : Json();
    out.push_back(std::move(j));
  }
  return {{"types", out}};
}

// Bounds are inclusive. A list is checked element by element and the first offender is reported:
// with limits 0 to 1, [0.5, 2] fails on the 2.
Status checkRange(const Json& j, double min, double max, LoadContext& ctx) {
  auto check = [&](const Json& v) -> Status {
    if (!v.is_number()) return {};  // the codec reports the wrong kind
    double x = v.get<double>();
    if (x < min || x > max)
      return ctx.fail("out of range: " + eng::dumpJson(v) + " is not within " + formatNumber(min) + " to " + formatNumber(max));
    return {};
  };
  if (j.is_array()) {
    for (auto& v : j)
      if (auto st = check(v); !st) return st;
    return {};
  }
  return check(j);
}

// --- field codecs ----------------------------------------------------------

Status LoadContext::fail(std::string_view message) const {
  // Builds "file: object 'Root/Door': Door.speed: message", or puts objectLabel in place of the
  // quoted path when one is set. Type and field are skipped when empty; a field without a type is
  // joined by ": " instead of a dot.
  std::string s = objectLabel.empty() ? file + ": object '" + objectPath + "'" : file + ": " + objectLabel;
  if (!typeName.empty()) s += ": " + typeName;
  if (!fieldName.empty()) s += (typeName.empty() ? ": " : ".") + fieldName;
  s += ": ";
  s += message;
  return Status::fail(std::move(s));
}

namespace detail {

// The two spans run in parallel: numbers[i] belongs to names[i], so numbers must be at least as
// long as names.
std::string enumChoicesError(const nlohmann::json& j, std::span<const std::string> names,
                             std::span<const long long> numbers) {
  std::string list, nums;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) {
      list += ", ";
      nums += ", ";
    }
    list += names[i];
    nums += std::to_string(numbers[i]);
  }
  // A name longer than any enum's is cut, so the line stays short whatever the file holds.
  std::string name = j.is_string() ? j.get<std::string>() : std::string();
  // 37 kept bytes plus three dots make 40, so a cut name is no longer than the longest one that
  // passes whole.
  if (name.size() > 40) name = name.substr(0, 37) + "...";
  std::string what = j.is_string() ? "unknown value \"" + name + "\"" : "unexpected " + describeJson(j);
  return what + "; expected one of " + list + " (or their numbers " + nums + ")";
}

std::string describeJson(const nlohmann::json& j) { return describeJsonValue(j); }

std::string integerRange(long long lo, long long hi) {
  return "from " + std::to_string(lo) + " to " + std::to_string(hi);
}

// Gives a component as "path:Type", the form resolveComponent splits again. A null pointer fails
// both casts and gives an empty string.
std::string objectPathOf(const Object* o) {
  if (auto* g = dynamic_cast<const GameObject*>(o)) return g->path();
  if (auto* c = dynamic_cast<const Component*>(o)) return c->gameObject().path() + ":" + c->type().name;
  return {};
}

// The last `optional` numbers may be missing. With n = 4 and optional = 1, lists of 3 or 4 pass,
// and for 3 the slot out[3] is not written, so the caller must have set its default. On failure
// the earlier slots may already be overwritten.
Status readFloats(const nlohmann::json& j, float* out, int n, int optional, LoadContext& ctx) {
  // A value that is not a list gets size -1, which falls below the minimum and shares the length
  // error.
  int size = j.is_array() ? static_cast<int>(j.size()) : -1;
  if (size < n - optional || size > n) {
    std::string want = optional ? std::to_string(n - optional) + " or " + std::to_string(n) : std::to_string(n);
    return ctx.fail("expected a list of " + want + " numbers, got " + describeJson(j));
  }
  for (int i = 0; i < size; ++i) {
    const auto& e = j[static_cast<std::size_t>(i)];
    if (!e.is_number()) return ctx.fail("expected a list of numbers, got " + describeJson(j));
    if (!readReal(e, out[i])) return ctx.fail("a number out of range for a float, got " + describeJson(j));
  }
  return {};
}

// Where a missing object was looked for: "./" paths inside a prefab instance start at its root.
static std::string lookedIn(const std::string& path, const LoadContext& ctx) {
  const bool relative = path == "." || path.starts_with("./");
  return relative && !ctx.objectLabel.empty() ? "in this prefab instance" : "in this scene";
}

Result<GameObject*> resolveGameObject(const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_string()) return ctx.fail("expected an object path, got " + describeJson(j));
  auto path = j.get<std::string>();
  // Cleared first so that text left by an earlier lookup is not reported for this one. When the
  // resolver sets its own error, that wins over the general "reference to nothing" message.
  ctx.resolveError.clear();
  GameObject* g = ctx.resolveObject ? ctx.resolveObject(path) : nullptr;
  if (!g && !ctx.resolveError.empty()) return ctx.fail(ctx.resolveError);
  if (!g) return ctx.fail("reference to nothing: no object '" + path + "' " + lookedIn(path, ctx));
  return g;
}

Result<Component*> resolveComponent(const nlohmann::json& j, LoadContext& ctx, bool (*accepts)(Component*)) {
  if (!j.is_string()) return ctx.fail("expected a component reference \"path:Type\", got " + describeJson(j));
  auto ref = j.get<std::string>();
  // Splits at the last colon, so "Room/Door:Hinge" gives path "Room/Door" and type "Hinge".
  // Without a colon the whole text is the path and the type stays empty.
  auto colon = ref.rfind(':');
  std::string path = colon == std::string::npos ? ref : ref.substr(0, colon);
  std::string type = colon == std::string::npos ? std::string() : ref.substr(colon + 1);
  ctx.resolveError.clear();
  GameObject* g = ctx.resolveObject ? ctx.resolveObject(path) : nullptr;
  if (!g && !ctx.resolveError.empty()) return ctx.fail(ctx.resolveError);
  if (!g) return ctx.fail("reference to nothing: no object '" + path + "' " + lookedIn(path, ctx));
  if (type.empty()) {
    if (g->components().empty()) return ctx.fail("reference to nothing: object '" + path + "' has no components");
    // With no type named, the first component that is not marked for destruction and that
    // `accepts` approves is taken; a null `accepts` approves any.
    for (auto& c : g->components())
      if (!c->isPendingDestroy() && (!accepts || accepts(c.get()))) return c.get();
    return ctx.fail("reference to nothing: object '" + path + "' has no component of the field's type");
  }
  Component* c = g->getComponent(type);
  if (!c) return ctx.fail("reference to nothing: object '" + path + "' has no component " + type);
  return c;
}

Result<PersistentCall> readPersistentCall(const nlohmann::json& j, LoadContext& ctx) {
  // The contains() checks must come before the reads below, since indexing a const JSON object
  // with an absent key is undefined.
  if (!j.is_object() || !j.contains("target") || !j.contains("method"))
    return ctx.fail("expected a listener {\"target\": \"path:Type\", \"method\": name}, got " + describeJson(j));
  // Checked here because value("dynamic", false) further down throws when the key holds something
  // other than a boolean.
  if (j.contains("dynamic") && !j["dynamic"].is_boolean()) return ctx.fail("listener \"dynamic\" must be true or false");
  auto target = resolveComponent(j["target"], ctx);
  if (!target) return target.status();
  if (!j["method"].is_string()) return ctx.fail("listener method must be a string");
  auto name = j["method"].get<std::string>();
  // The target has to be resolved first, since the method is looked up on its actual type. A fixed
  // "arg" or a dynamic listener asks for the version that takes an argument.
  const MethodDesc* m = target.value()->type().findMethod(name, j.contains("arg") || j.value("dynamic", false));
  if (!m) return ctx.fail("listener method '" + name + "' is not a scene-callable method of " + target.value()->type().name);
  PersistentCall call;
  call.target = Ref<Component>(target.value());
  // Points into the type's own methods, so those descriptors must stay in place for as long as the
  // listener exists.
  call.method = m;
  call.dynamic = j.value("dynamic", false);
  if (j.contains("arg")) {
    const auto& a = j["arg"];
    // The method's declared kind, not the JSON's, decides how the argument is read, so the stored
    // value has the type the method expects.
    switch (m->arg) {
      case ValueKind::Bool:
        if (!a.is_boolean()) return ctx.fail("listener argument of " + name + " must be true or false");
        call.argument = a.get<bool>();
        break;
      case ValueKind::Int: {
        long long v = 0;
        // The int limits make the narrowing cast below lossless; a larger integer is refused
        // rather than wrapped.
        if (!jsonIntegerIn(a, INT_MIN, INT_MAX, v))
          return ctx.fail("listener argument of " + name + " must be an integer " + integerRange(INT_MIN, INT_MAX));
        call.argument = static_cast<int>(v);
        break;
      }
      case ValueKind::Float: {
        float v = 0;
        if (!readReal(a, v)) return ctx.fail("listener argument of " + name + " must be a number within float range");
        call.argument = v;
        break;
      }
      case ValueKind::String:
        if (!a.is_string()) return ctx.fail("listener argument of " + name + " must be a string");
        call.argument = a.get<std::string>();
        break;
      case ValueKind::Object: {
        auto g = resolveGameObject(a, ctx);
        if (!g) return g.status();
        call.argument = Ref<Object>(g.value());
        break;
      }
      // Reached when an "arg" is given but findMethod fell back to a version without an argument.
      case ValueKind::None: return ctx.fail("listener method " + name + " takes no argument");
    }
  }
  return call;
}

nlohmann::json writePersistentCall(const PersistentCall& c) {
  nlohmann::json j;
  j["target"] = c.target ? nlohmann::json(objectPathOf(c.target.get())) : nlohmann::json(nullptr);
  j["method"] = c.method ? c.method->name : "";
  return j;
}

// Does nothing when the target is gone or no method is set. A dynamic listener passes on the
// event's value and ignores its stored argument.
void invokePersistent(const PersistentCall& call, const Value& eventArg) {
  Component* c = call.target.get();
  if (!c || !call.method) return;
  call.method->call(*c, call.dynamic ? eventArg : call.argument);
}

}  // namespace detail

// JSON null is a valid value that clears the reference. On a failed lookup `out` keeps its former
// value.
Status FieldCodec<Ref<GameObject>>::read(const nlohmann::json& j, Ref<GameObject>& out, LoadContext& ctx) {
  if (j.is_null()) {
    out = nullptr;
    return {};
  }
  auto g = detail::resolveGameObject(j, ctx);
  if (!g) return g.status();
  out = Ref<GameObject>(g.value());
  return {};
}

nlohmann::json FieldCodec<Ref<GameObject>>::write(const Ref<GameObject>& r) {
  auto* g = r.get();
  return g ? nlohmann::json(g->path()) : nlohmann::json(nullptr);
}

}  // namespace eng
