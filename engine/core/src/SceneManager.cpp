/*
 * Turns scene JSON into objects in the World and keeps the list of scenes with the active one. A
 * load reads the file, then prepare() builds inactive objects, then activate() unloads the others
 * in Single mode, wakes the roots and calls the loaded hooks. Building takes two passes over one
 * Builder: object() creates objects and components and expands prefabs, then fields() reads
 * component fields once every object exists to be referred to. loadNow() and loadFromText() do all
 * this at once, while loadScene(), loadSceneAsync() and unloadScene() queue requests that take
 * effect in endOfFrame(). A scene is listed in scenes_ from the start of prepare(), but counts as
 * loaded from activate() on.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <unordered_map>

#include "engine/core/FileText.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace eng {

using nlohmann::json;

// A scene whose objects exist (inactive, fields set) but that has not activated yet.
struct SceneManager::Prepared {
  // Finds the scene's entry in scenes_ again at activation; entries may have moved since
  // prepare(), so no pointer to one is kept here.
  SceneId id;
  std::vector<GameObject*> roots;
  std::vector<GameObject*> kept;  // roots marked to survive scene loads
};

struct SceneManager::Pending {
  std::string path, name;
  LoadSceneMode mode = LoadSceneMode::Single;
  std::shared_ptr<AsyncOperation> op;  // null for a plain deferred load
  // For asynchronous loads: 0 means the file is still to be read, 1 that its JSON waits in data, 2
  // that the objects are built and wait for allowSceneActivation.
  int stage = 0;
  // The frame count at which a stage last ran; -1 lets the first stage run even at frame 0.
  std::int64_t lastFrame = -1;
  json data;
  std::unique_ptr<Prepared> prepared;
};

SceneManager::SceneManager(World& world, std::string dir) : world_(world), dir_(std::move(dir)) {}
// Defined here because destroying the unique_ptrs in pending_ needs the full definition of
// Pending.
SceneManager::~SceneManager() = default;

void SceneManager::setSceneDirectory(std::string dir) {
  dir_ = std::move(dir);
  buildLoaded_ = false;
}

// Sets the flag as well, so that loadBuildList() does not append the names from build.json to this
// list.
void SceneManager::setBuildList(std::vector<std::string> names) {
  build_ = std::move(names);
  buildLoaded_ = true;
}

void SceneManager::loadBuildList() {
  if (buildLoaded_) return;
  // Set before the file is touched: a missing or malformed build.json is then looked at once, not
  // on every lookup, and warns once.
  buildLoaded_ = true;
  if (dir_.empty()) return;
  const std::string file = dir_ + "/build.json";
  if (!fileExists(file)) return;  // no build list: build indices are unset
  auto text = readFileText(file);
  if (!text) {
    Log::warning(text.error() + "; build indices are unset");
    return;
  }
  // With exceptions off, malformed text gives a discarded value. That is no array, so the check
  // below covers both bad syntax and a wrong top-level type.
  json j = json::parse(text.value(), nullptr, false);
  if (!j.is_array()) {
    Log::warning(dir_ + "/build.json: expected a list of scene names; build indices are unset");
    return;
  }
  // An entry that is no string takes up no index: ["A", 5, "B"] puts B at 1.
  for (auto& e : j)
    if (e.is_string()) build_.push_back(e.get<std::string>());
}

// Gives -1 for a name that is not listed and the first position for one listed twice. The
// const_cast is there because a lookup may be what triggers the first read of build.json.
int SceneManager::buildIndexOf(std::string_view name) const {
  const_cast<SceneManager*>(this)->loadBuildList();
  auto it = std::find(build_.begin(), build_.end(), name);
  return it == build_.end() ? -1 : static_cast<int>(it - build_.begin());
}

// Decides between a bare name and a path. With dir_ "scenes", "Town" becomes "scenes/Town.json";
// "maps/Town.json" holds a slash, so it is used as given, without dir_ in front, and is named
// "Town". The size test keeps a lone ".json" from counting as a path, which would leave an empty
// name.
std::string SceneManager::resolvePath(std::string_view nameOrPath, std::string* name) const {
  std::string s(nameOrPath);
  bool isPath = s.find('/') != std::string::npos || (s.size() > 5 && s.ends_with(".json"));
  if (isPath) {
    auto slash = s.rfind('/');
    std::string base = slash == std::string::npos ? s : s.substr(slash + 1);
    if (base.ends_with(".json")) base.resize(base.size() - 5);
    *name = base;
    return s;
  }
  *name = s;
  return (dir_.empty() ? std::string(".") : dir_) + "/" + s + ".json";
}

Result<json> SceneManager::readFile(const std::string& path) const {
  if (!fileExists(path)) return Result<json>::fail(path + ": cannot open the scene file");
  auto text = readFileText(path);
  if (!text) return text.status();
  return parseJsonText(text.value(), path, {.maxDepth = kMaxSceneJsonDepth, .uniqueKeys = true});
}

// Takes a fresh id and lists the scene before it has objects, because they are created under that
// id. The reference points into scenes_, so do not keep it across a change to that list.
SceneInfo& SceneManager::newScene(const std::string& name, const std::string& path) {
  SceneInfo s;
  s.id = SceneId{nextId_++};
  s.name = name;
  s.path = path;
  s.buildIndex = buildIndexOf(name);
  scenes_.push_back(s);
  return scenes_.back();
}

namespace {

constexpr int kMaxChildDepth = SceneManager::kMaxChildDepth;
constexpr int kMaxValueDepth = SceneManager::kMaxValueDepth;

// The object keys a scene file may use; anything else is a typo worth an error.
const char* const kObjectKeys[] = {"name",   "active",   "layer",    "tag",      "position",         "rotation",
                                   "scale",  "components", "children", "prefab", "dontDestroyOnLoad"};
const char* const kComponentKeys[] = {"type", "enabled", "fields"};

// Returns the first key of j that is not in keys, or null if all are known. The text lives in a
// per-thread string that the next unknown key overwrites, so callers put it into their message at
// once.
template <std::size_t N>
const char* unknownKey(const json& j, const char* const (&keys)[N]) {
  for (auto& [k, v] : j.items()) {
    bool known = false;
    for (auto* key : keys) known = known || k == key;
    if (!known) {
      static thread_local std::string s;
      s = k;
      return s.c_str();
    }
  }
  return nullptr;
}

// An empty parent adds no slash, so a root's path is "House" and its child's is "House/Door".
// byPath, scope roots and error labels rely on this one form.
std::string joinPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

// A file name as an error line shows it: a NUL byte as "\u0000", so the line is not cut there.
std::string shownName(const std::string& file) {
  std::string out;
  for (char c : file) out += c == '\0' ? std::string("\\u0000") : std::string(1, c);
  return out;
}

// A "prefab" value as the key it is cached and compared under ("prefabs/./Door.json" is
// "prefabs/Door.json"), or empty when it is no path inside the scene folder.
std::string prefabKey(const std::string& file) {
  if (file.empty() || file.front() == '/' || file.find('\0') != std::string::npos) return {};
  // The parts are checked before normalizing, since "a/../b.json" would normalize to "b.json" and
  // hide the step up.
  std::filesystem::path p(file);
  for (auto& part : p)
    if (part == "..") return {};
  std::string key = p.lexically_normal().generic_string();
  // What is left may name a folder and no file: "./" normalizes to ".", and "prefabs/." to
  // "prefabs/".
  if (key.empty() || key == "." || key.back() == '/') return {};
  return key;
}

// The prefab instance that objects being built belong to. The scene itself is the outermost
// scope (no root object, no label), so "./" there is the scene root.
struct Scope {
  std::string root;                // path of the instance root; "" for the scene
  std::string label;               // the instance as errors name it: "House/Door (prefab prefabs/Door.json)"
  std::vector<std::string> chain;  // prefab files of this and the enclosing instances, outermost first
  GameObject* rootObject = nullptr;
};

// Builds one scene for prepare(): object() is called for each root, then fields() once. An error
// stops the work where it is and leaves the objects made so far in the world; prepare() then
// removes them through discard().
struct Builder {
  Builder(World& w, SceneId s, std::string d) : world(w), scene(s), dir(std::move(d)) {}
  World& world;
  SceneId scene;
  std::string dir;  // the scene folder that "prefab" paths are relative to
  LoadContext ctx;
  // Pass 1 records (component, its field data, its object path, its scope) for pass 2.
  struct FieldWork {
    Component* component;
    const json* fields;
    std::string path;
    const Scope* scope;
  };
  // In creation order: an object's components as listed, then those of its children. The JSON, the
  // components and the scopes pointed to must stay in place until fields() has run.
  std::vector<FieldWork> work;
  std::vector<GameObject*> roots, kept;
  // Holds a list per path because siblings may share a name. More than one entry makes a reference
  // to that path an error, not the siblings themselves.
  std::map<std::string, std::vector<GameObject*>> byPath;
  // Stable storage: field work points into the merged descriptions, objects into scopes.
  std::deque<Scope> scopes = std::deque<Scope>(1);
  // Appending to a deque leaves references to its elements valid. That matters because a nested
  // instance adds an entry while object() is still walking the enclosing one.
  std::deque<json> merged;
  std::unordered_map<std::string, json> prefabFiles;  // parsed once per load, by key
  const Scope* current = nullptr;  // pass 2: the scope of the fields being read

  // How errors name the object at `path` within `scope` ("" for the plain "object 'A/B'").
  static std::string labelOf(const std::string& path, const Scope& scope) {
    if (scope.label.empty()) return {};
    if (path == scope.root) return scope.label;
    // The slash test keeps "House/Doorway" from passing as a part of "House/Door". With that root,
    // "House/Door/Handle" is labelled "House/Door (prefab prefabs/Door.json): Handle".
    if (path.size() > scope.root.size() && path.compare(0, scope.root.size(), scope.root) == 0 &&
        path[scope.root.size()] == '/')
      return scope.label + ": " + path.substr(scope.root.size() + 1);
    return scope.label + ": " + path;
  }

  // Points the error context at one object. Type and field names are cleared too, or an error
  // about this object would carry those of the field read before it; callers set them again after
  // this call.
  void place(const std::string& path, const Scope& scope) {
    ctx.objectPath = path;
    if (scope.label.empty()) ctx.objectLabel.clear();
    else ctx.objectLabel = labelOf(path, scope);
    ctx.typeName.clear();
    ctx.fieldName.clear();
  }

  Status fail(const std::string& path, const Scope& scope, const std::string& msg) {
    place(path, scope);
    return ctx.fail(msg);
  }
  // An error at a prefab instance as a whole: "House/Door (prefab prefabs/Door.json): msg".
  Status failAt(const std::string& label, const std::string& msg) {
    ctx.objectLabel = label;
    ctx.typeName.clear();
    ctx.fieldName.clear();
    return ctx.fail(msg);
  }

  Status readVec(const json& o, const char* key, Vector3& out, const std::string& path, const Scope& scope) {
    // A missing key leaves out as the caller set it, which is how object() gets its defaults of 0
    // for position and rotation and 1 for scale.
    if (!o.contains(key)) return {};
    place(path, scope);
    ctx.fieldName = key;
    return FieldCodec<Vector3>::read(o[key], out, ctx);
  }

  // The parsed content of a prefab file, read once per load; null after an error.
  const json* prefabFile(const std::string& key, const std::string& label, Status& st) {
    if (auto it = prefabFiles.find(key); it != prefabFiles.end()) return &it->second;
    // The path text is checked already; a link inside the folder may still lead out of it.
    auto inside = fileInsideFolder(dir.empty() ? std::string(".") : dir, key);
    if (!inside) {
      st = failAt(label, "\"prefab\" " + inside.error());
      return nullptr;
    }
    const std::string full = (dir.empty() ? std::string(".") : dir) + "/" + key;
    if (!fileExists(full)) {
      st = failAt(label, "cannot open the prefab file " + full);
      return nullptr;
    }
    auto text = readFileText(full);
    if (!text) {
      st = failAt(label, text.error());
      return nullptr;
    }
    auto parsed =
        parseJsonText(text.value(), key, {.maxDepth = SceneManager::kMaxSceneJsonDepth, .uniqueKeys = true});
    if (!parsed) {
      st = failAt(label, parsed.error());
      return nullptr;
    }
    if (!parsed.value().is_object()) {
      st = failAt(label, key + ": a prefab file holds one object description, got " +
                             detail::describeJson(parsed.value()));
      return nullptr;
    }
    // An unordered_map keeps its elements in place when it grows, so the pointers that instance()
    // collects in layers stay valid while further prefab files are added.
    return &prefabFiles.emplace(key, std::move(parsed.value())).first->second;
  }

  // Lays `over` on `into` by the instancing rules: scalars and poses replace, components merge
  // into the first of their type, children into the one of their name. Errors name the
  // instance by `label` and `over`'s object by its path `inner` within it ("" for the root);
  // `depth` counts the child levels walked.
  Status merge(json& into, const json& over, const std::string& label, const std::string& inner, int depth) {
    // Both the label and the depth follow the recursion through mergeChildren(), so an error deep
    // in an override names the child concerned, and an override cannot nest past the limit before
    // object() gets to check it.
    const std::string where = inner.empty() ? label : label + ": " + inner;
    if (depth > kMaxChildDepth)
      return failAt(where, "children nested deeper than " + std::to_string(kMaxChildDepth) + " levels");
    for (auto& [key, value] : over.items()) {
      if (key == "components") {
        if (auto st = mergeComponents(into, value, where); !st) return st;
      } else if (key == "children") {
        if (auto st = mergeChildren(into, value, label, inner, depth); !st) return st;
      } else {
        // Replaces the whole value: an override of "position" supplies the full vector. The
        // "prefab" key is copied this way as well, which instance() has to undo for the root.
        into[key] = value;
      }
    }
    return {};
  }

  Status mergeComponents(json& into, const json& over, const std::string& where) {
    if (!over.is_array()) return failAt(where, "\"components\" must be a list");
    // operator[] adds a null entry if the prefab has no "components"; the next line turns it into
    // an empty list to append to.
    json& list = into["components"];
    if (list.is_null()) list = json::array();
    if (!list.is_array()) return failAt(where, "\"components\" of the prefab must be a list");
    for (auto& c : over) {
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        return failAt(where, "every component needs a \"type\" string");
      // Searches the list as merged so far. If the prefab has two components of one type, an
      // override reaches the first; if the override itself lists a type twice, the second entry
      // merges into the same component as the first.
      auto match = std::find_if(list.begin(), list.end(), [&](const json& e) {
        return e.is_object() && e.contains("type") && e["type"] == c["type"];
      });
      if (match == list.end()) {
        list.push_back(c);
        continue;
      }
      // Fields merge by name and other keys, such as "enabled", replace. A prefab with fields
      // {"range": 5, "size": 2} under an override {"range": 9} ends up with range 9 and size 2.
      // Each field's value is replaced whole, with no merging inside it.
      for (auto& [key, value] : c.items()) {
        if (key != "fields") {
          (*match)[key] = value;
          continue;
        }
        const std::string type = c["type"].get<std::string>();
        if (!value.is_object()) return failAt(where, "component " + type + ": \"fields\" must be an object");
        json& fields = (*match)["fields"];
        if (fields.is_null()) fields = json::object();
        if (!fields.is_object())
          return failAt(where, "component " + type + ": \"fields\" of the prefab must be an object");
        for (auto& [name, v] : value.items()) fields[name] = v;
      }
    }
    return {};
  }

  Status mergeChildren(json& into, const json& over, const std::string& label, const std::string& inner, int depth) {
    const std::string where = inner.empty() ? label : label + ": " + inner;
    if (!over.is_array()) return failAt(where, "\"children\" must be a list");
    json& list = into["children"];
    if (list.is_null()) list = json::array();
    if (!list.is_array()) return failAt(where, "\"children\" of the prefab must be a list");
    for (auto& c : over) {
      if (!c.is_object()) return failAt(where, "expected an object description, got " + detail::describeJson(c));
      // A child without a usable name matches nothing and is appended as it is. If it has no
      // "name" but carries "prefab", instance() can take the name from the prefab file; otherwise
      // building it ends in the error about names.
      const json* name = c.contains("name") ? &c["name"] : nullptr;
      auto match = list.end();
      if (name && name->is_string() && !name->get_ref<const std::string&>().empty())
        match = std::find_if(list.begin(), list.end(),
                             [&](const json& e) { return e.is_object() && e.contains("name") && e["name"] == *name; });
      if (match == list.end()) {
        list.push_back(c);
        continue;
      }
      // The name is known to be a string here, since a match was looked for under that condition
      // alone.
      if (auto st = merge(*match, c, label, joinPath(inner, name->get<std::string>()), depth + 1); !st) return st;
    }
    return {};
  }

  // An object that carries "prefab": its prefab's object (after the prefabs that one
  // instances, if its root carries "prefab" too) with this description laid over it, built
  // as the root of a new scope.
  Status instance(const json& o, GameObject* parent, const std::string& parentPath, int depth, const Scope& outer) {
    // Unlike a plain object, an instance may leave out "name" and take the prefab's. A name that
    // is present must still be valid, as it would replace the prefab's in the merge. Until the
    // merge is done, errors show "?" for a missing one.
    const bool named = o.contains("name") && o["name"].is_string() && !o["name"].get_ref<const std::string&>().empty();
    if (o.contains("name") && !named)
      return fail(joinPath(parentPath, "?"), outer, "every object needs a non-empty \"name\" string");
    const std::string shownPath = joinPath(parentPath, named ? o["name"].get<std::string>() : "?");
    const std::string shown = outer.label.empty() ? shownPath : labelOf(shownPath, outer);

    // The chain of files: this object's prefab, the prefab that one's root instances, ...
    std::vector<std::string> files;
    std::vector<const json*> layers;  // their contents, in the same order
    // Each round checks one reference, loads its file and moves on to the "prefab" of that file's
    // root, ending at a root without one. If the object names A.json and A's root names B.json,
    // files becomes [A.json, B.json].
    const json* ref = &o["prefab"];
    for (;;) {
      auto label = [&] {
        std::string l = shown + " (prefab ";
        for (std::size_t i = 0; i < files.size(); ++i) l += files[i] + " > ";
        return l + (ref->is_string() ? shownName(ref->get<std::string>()) : std::string("?")) + ")";
      };
      if (!ref->is_string())
        return failAt(label(), "\"prefab\" must be a file path string, got " + detail::describeJson(*ref));
      const std::string key = prefabKey(ref->get<std::string>());
      if (key.empty())
        return failAt(label(), "\"prefab\" must be a path relative to the scene folder and inside it "
                               "(no leading \"/\", no \"..\"), got \"" + shownName(ref->get<std::string>()) + "\"");
      auto seen = [&](const std::vector<std::string>& v) { return std::find(v.begin(), v.end(), key) != v.end(); };
      // Keys are compared in normalized form, so "./A.json" is recognized as "A.json". outer.chain
      // holds just the enclosing instances, so siblings may share a prefab, but a child of A.json
      // that instances A.json again is reported as "A.json > A.json".
      if (seen(outer.chain) || seen(files)) {
        std::string cycle;
        for (auto& f : outer.chain) cycle += f + " > ";
        for (auto& f : files) cycle += f + " > ";
        return failAt(label(), "prefab cycle: " + cycle + key);
      }
      // Needed besides the depth check in object(): a root that instances another prefab lengthens
      // the chain without adding a child level.
      if (outer.chain.size() + files.size() >= static_cast<std::size_t>(kMaxChildDepth))
        return failAt(label(), "prefabs nested deeper than " + std::to_string(kMaxChildDepth) + " levels");
      Status st;
      const json* content = prefabFile(key, label(), st);
      if (!content) return st;
      files.push_back(key);
      layers.push_back(content);
      if (!content->contains("prefab")) break;
      ref = &(*content)["prefab"];
    }

    std::string label = shown + " (prefab ";
    for (std::size_t i = 0; i < files.size(); ++i) label += (i ? " > " : "") + files[i];
    label += ")";
    // Starts from a copy of the innermost file, so the cached one stays unchanged for other
    // instances.
    json& m = merged.emplace_back(*layers.back());
    // Walks from the inside out, so outer descriptions win. With files [A, B] the copy is B, i
    // takes the value 0 and lays A over it, and the object's own description goes on last; with a
    // single file the loop does not run.
    for (std::size_t i = layers.size() - 1; i-- > 0;)
      if (auto st = merge(m, *layers[i], label, "", depth); !st) return st;
    if (auto st = merge(m, o, label, "", depth); !st) return st;
    // The merge copied this key from the outer layers. Left in, it would send object() straight
    // back into instance().
    m.erase("prefab");

    Scope& scope = scopes.emplace_back();
    const bool mergedNamed = m.contains("name") && m["name"].is_string();
    // Uses the name after merging, which may come from the prefab. object() computes the same path
    // from m, and labelOf() needs the two to be equal to recognize the instance root.
    scope.root = joinPath(parentPath, mergedNamed ? m["name"].get<std::string>() : "?");
    scope.label = std::move(label);
    scope.chain = outer.chain;
    // Adds this instance's files to the enclosing ones, so that prefabs among its children are
    // checked for cycles against both.
    scope.chain.insert(scope.chain.end(), files.begin(), files.end());
    // The depth is passed on unchanged, because the merged root stands in for the description that
    // named the prefab and adds no level.
    return object(m, parent, parentPath, depth, scope, true);
  }

  // `depth`: 1 for a root, 2 for its children...; `scope`: the instance the object is in;
  // `instanceRoot`: the object is that instance's root.
  Status object(const json& o, GameObject* parent, const std::string& parentPath, int depth, Scope& scope,
                bool instanceRoot = false) {
    if (!o.is_object()) return fail(parentPath, scope, "expected an object description, got " + detail::describeJson(o));
    // Comes before the name and key checks, because an instance may lack a name of its own.
    // instance() calls back with the merged description, which then goes through all of them.
    if (o.contains("prefab")) return instance(o, parent, parentPath, depth, scope);
    if (!o.contains("name") || !o["name"].is_string() || o["name"].get<std::string>().empty())
      return fail(parentPath.empty() ? "<root>" : parentPath + "/?", scope, "every object needs a non-empty \"name\" string");
    std::string name = o["name"].get<std::string>();
    std::string path = joinPath(parentPath, name);
    if (auto* k = unknownKey(o, kObjectKeys)) return fail(path, scope, std::string("unknown key \"") + k + "\"");
    if (depth > kMaxChildDepth)
      return fail(path, scope, "children nested deeper than " + std::to_string(kMaxChildDepth) + " levels");
    if (o.contains("active") && !o["active"].is_boolean()) return fail(path, scope, "\"active\" must be true or false");
    long long layer = 0;
    if (o.contains("layer") && !jsonIntegerIn(o["layer"], 0, 31, layer))
      return fail(path, scope, "\"layer\" must be an integer from 0 to 31, got " + detail::describeJson(o["layer"]));
    if (o.contains("tag") && !o["tag"].is_string()) return fail(path, scope, "\"tag\" must be a string");
    if (o.contains("dontDestroyOnLoad") && !o["dontDestroyOnLoad"].is_boolean())
      return fail(path, scope,
                  "\"dontDestroyOnLoad\" must be true or false, got " + detail::describeJson(o["dontDestroyOnLoad"]));

    // The object goes into the world before its pose, components and children are checked. Errors
    // below just return, and prepare() does the cleaning up.
    GameObject* g = world.createInScene(scene, name, parent);
    if (!parent) roots.push_back(g);
    // Recorded for the second pass, where "./" references in this scope start from this object.
    if (instanceRoot) scope.rootObject = g;
    byPath[path].push_back(g);
    g->setActive(o.value("active", true));
    g->setLayer(static_cast<int>(layer));
    g->setTag(o.value("tag", std::string()));
    // On a child the flag is checked for its type but has no effect; roots alone go into kept.
    if (o.value("dontDestroyOnLoad", false) && !parent) kept.push_back(g);
    Vector3 p{}, r{}, s{1, 1, 1};
    if (auto st = readVec(o, "position", p, path, scope); !st) return st;
    if (auto st = readVec(o, "rotation", r, path, scope); !st) return st;
    if (auto st = readVec(o, "scale", s, path, scope); !st) return st;
    g->transform().setLocalPosition(p);
    g->transform().setLocalEulerAngles(r);
    g->transform().setLocalScale(s);

    if (o.contains("components")) {
      const json& cs = o["components"];
      if (!cs.is_array()) return fail(path, scope, "\"components\" must be a list");
      for (auto& c : cs) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          return fail(path, scope, "every component needs a \"type\" string");
        std::string type = c["type"].get<std::string>();
        const TypeDesc* td = TypeRegistry::instance().find(type);
        if (!td) return fail(path, scope, "unknown component type \"" + type + "\"");
        // A registered type without a create function can serve as a base but cannot be added to
        // an object.
        if (!td->create) return fail(path, scope, "component type \"" + type + "\" is abstract");
        if (auto* k = unknownKey(c, kComponentKeys))
          return fail(path, scope, "component " + type + ": unknown key \"" + k + "\"");
        if (c.contains("enabled") && !c["enabled"].is_boolean())
          return fail(path, scope, "component " + type + ": \"enabled\" must be true or false");
        Component* comp = g->addComponent(*td);
        comp->setEnabled(c.value("enabled", true));
        if (c.contains("fields")) {
          if (!c["fields"].is_object())
            return fail(path, scope, "component " + type + ": \"fields\" must be an object");
          // Fields wait for the second pass because they may refer to objects further down the
          // file. The pointer leads into the scene's JSON or into merged, both of which outlive
          // that pass.
          work.push_back({comp, &c["fields"], path, &scope});
        }
      }
    }
    if (o.contains("children")) {
      const json& ch = o["children"];
      if (!ch.is_array()) return fail(path, scope, "\"children\" must be a list");
      // Children share this object's scope; one that carries "prefab" gets a scope of its own in
      // instance().
      for (auto& c : ch)
        if (auto st = object(c, g, path, depth + 1, scope); !st) return st;
    }
    return {};
  }

  // "./A/B" from the instance root: its child named A (active or not), then that one's B.
  // Two children of one name make the path ambiguous: null, with `why` set.
  static GameObject* below(GameObject* from, std::string_view rel, std::string& why) {
    const std::string whole(rel);
    // Takes one name per round: for "A/B" it finds child A and goes on with "B". An empty path
    // returns the starting object itself, and a missing child ends the loop with null and leaves
    // why alone.
    while (from && !rel.empty()) {
      auto slash = rel.find('/');
      std::string_view part = rel.substr(0, slash);
      GameObject* next = nullptr;
      for (const Transform* ch : from->transform().children())
        if (ch->gameObject().name() == part) {
          // The search goes on after the first match just to find a second one. The message gives
          // the whole path, even if the clash is at a name in the middle.
          if (next) {
            why = ambiguous("./" + whole);
            return nullptr;
          }
          next = &ch->gameObject();
        }
      from = next;
      rel = slash == std::string_view::npos ? std::string_view() : rel.substr(slash + 1);
    }
    return from;
  }

  // A reference through siblings of one name would take whichever came first, and an error
  // about it would then blame that one: it is refused instead.
  static std::string ambiguous(const std::string& path) {
    return "ambiguous reference: more than one object has the path '" + path + "'; give siblings different names";
  }

  Status fields() {
    // Called while a field is being read, to turn the text of a reference into an object. Null
    // without resolveError means that no object has the path; with it, that several do.
    ctx.resolveObject = [this](std::string_view p) -> GameObject* {
      if (p == "." || p.starts_with("./")) {
        std::string_view rel = p.size() > 1 ? p.substr(2) : std::string_view();
        // Walks down from the instance's own root instead of using byPath. Two instances both
        // named "Door" would clash there at "Door/Handle", yet "./Handle" in each still finds its
        // own.
        if (current && current->rootObject) return below(current->rootObject, rel, ctx.resolveError);
        p = rel;  // outside any instance "./" is the scene root
      }
      auto it = byPath.find(std::string(p));
      if (it == byPath.end() || it->second.empty()) return nullptr;
      if (it->second.size() > 1) {
        ctx.resolveError = ambiguous(std::string(p));
        return nullptr;
      }
      return it->second.front();
    };
    for (auto& w : work) {
      const TypeDesc& td = w.component->type();
      // Has to be set before f->read(), because the resolver above looks at it to decide where
      // "./" starts.
      current = w.scope;
      for (auto& [key, value] : w.fields->items()) {
        place(w.path, *w.scope);
        ctx.typeName = td.name;
        ctx.fieldName = key;
        const FieldDesc* f = td.findField(key);
        if (!f) return ctx.fail("unknown field");
        // Checked before f->read() gets to walk the value.
        if (jsonDepth(value, kMaxValueDepth) > kMaxValueDepth)
          return ctx.fail("value nested deeper than " + std::to_string(kMaxValueDepth) + " levels, got " +
                          detail::describeJson(value));
        if (auto st = f->read(*w.component, value, ctx); !st) return st;
      }
    }
    return {};
  }
};

}  // namespace

// Checks the top level, lists the scene and runs both passes. On success the objects exist but are
// inactive, and the caller goes on to activate(). On failure the objects and the scene's entry are
// removed again, so the scenes already loaded stay as they were.
Result<std::unique_ptr<SceneManager::Prepared>> SceneManager::prepare(const json& data, const std::string& file,
                                                                      const std::string& name) {
  if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array())
    return Result<std::unique_ptr<Prepared>>::fail(file + ": expected {\"objects\": [...]} at the top level");
  for (auto& [key, value] : data.items())
    if (key != "objects")
      return Result<std::unique_ptr<Prepared>>::fail(file + ": unknown top-level key \"" + shownName(key) +
                                                     "\" (a scene holds only \"objects\")");
  SceneInfo& info = newScene(name, file);
  Builder b{world_, info.id, dir_};
  b.ctx.file = file;
  Status st;
  // Roots start at depth 1 in the first scope, which stands for the scene itself and has no label.
  // The first error ends the loop and also skips the field pass.
  for (auto& o : data["objects"]) {
    st = b.object(o, nullptr, "", 1, b.scopes.front());
    if (!st) break;
  }
  if (st) st = b.fields();
  // Filled in after a failure too, because discard() needs the scene id from it.
  auto prepared = std::make_unique<Prepared>();
  prepared->id = info.id;
  prepared->roots = std::move(b.roots);
  prepared->kept = std::move(b.kept);
  if (!st) {
    discard(*prepared);
    return st;
  }
  return prepared;
}

// Undoes prepare() by destroying the scene's roots and dropping its entry. The id is not handed
// out again.
void SceneManager::discard(Prepared& p) {
  world_.destroyRootsOf(p.id);
  p.roots.clear();
  scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.id == p.id; }), scenes_.end());
}

SceneId SceneManager::activate(std::unique_ptr<Prepared> p, LoadSceneMode mode) {
  if (mode == LoadSceneMode::Single) {
    // Unload every other loaded scene first, so the new scene's singletons take over.
    // Scenes still being prepared by another load are left alone.
    std::vector<SceneId> gone;
    // Ids are collected here and erased afterwards, because erasing inside the loop would disturb
    // the walk over scenes_.
    for (auto& s : scenes_) {
      if (s.id == p->id || !s.isLoaded) continue;
      world_.destroyRootsOf(s.id);
      gone.push_back(s.id);
    }
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(),
                                 [&](auto& s) { return std::find(gone.begin(), gone.end(), s.id) != gone.end(); }),
                  scenes_.end());
  }
  // Looked up after the erase above, which may have moved the entry.
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.id == p->id; });
  if (it == scenes_.end()) return {};  // cannot happen: prepare() registered it
  SceneInfo* info = &*it;
  info->isLoaded = true;
  // An additive load leaves the active scene alone, unless there is none or its id is no longer
  // listed.
  if (mode == LoadSceneMode::Single || !active_ || !scene(active_)) active_ = p->id;
  // Done before the roots wake, so that code running on activation finds the kept ones already set
  // to survive loads.
  for (auto* k : p->kept) world_.dontDestroyOnLoad(k);
  auto roots = p->roots;
  // Waking one root may destroy another, for example a second copy of a singleton; those already
  // marked for destruction are not woken.
  for (auto* r : roots)
    if (!r->isPendingDestroy()) r->refreshActive(true);
  // Hooks get a copy, since one that loads or unloads a scene changes scenes_ while the others
  // still need the info.
  SceneInfo copy = *info;
  for (auto& h : loadedHooks_) h(copy, mode);
  return copy.id;
}

// Loads within the call. Reading and building come before activate(), so an error in either
// returns while the current scenes are still loaded, even in Single mode.
Result<SceneId> SceneManager::loadNow(std::string_view nameOrPath, LoadSceneMode mode) {
  std::string name;
  std::string path = resolvePath(nameOrPath, &name);
  auto data = readFile(path);
  if (!data) return data.status();
  auto p = prepare(data.value(), path, name);
  if (!p) return p.status();
  return activate(std::move(p.value()), mode);
}

// Like loadNow(), but the JSON comes from the caller. The file argument is not opened; it labels
// errors, becomes the scene's path and gives its name, so "maps/Town.json" is listed as "Town".
Result<SceneId> SceneManager::loadFromText(std::string_view text, std::string_view file, LoadSceneMode mode) {
  auto parsed = parseJsonText(text, file, {.maxDepth = kMaxSceneJsonDepth, .uniqueKeys = true});
  if (!parsed) return parsed.status();
  const json& data = parsed.value();
  std::string name(file);
  if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
  if (name.ends_with(".json")) name.resize(name.size() - 5);
  auto p = prepare(data, std::string(file), name);
  if (!p) return p.status();
  return activate(std::move(p.value()), mode);
}

// Queues the load for endOfFrame(). The caller gets no result: a missing file or a bad scene shows
// up later, as an error in the log.
void SceneManager::loadScene(std::string_view nameOrPath, LoadSceneMode mode) {
  auto pend = std::make_unique<Pending>();
  pend->path = resolvePath(nameOrPath, &pend->name);
  pend->mode = mode;
  pending_.push_back(std::move(pend));
}

void SceneManager::loadScene(int buildIndex, LoadSceneMode mode) {
  // The list may not have been read yet, and the range check below needs its real size.
  loadBuildList();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
    Log::error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
    return;
  }
  loadScene(build_[static_cast<std::size_t>(buildIndex)], mode);
}

// Having an op is what makes endOfFrame() run this load in stages. The caller and the queue share
// it, so it stays readable after the request has left the queue.
std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view nameOrPath, LoadSceneMode mode) {
  auto pend = std::make_unique<Pending>();
  pend->path = resolvePath(nameOrPath, &pend->name);
  pend->mode = mode;
  pend->op = std::make_shared<AsyncOperation>();
  auto op = pend->op;
  pending_.push_back(std::move(pend));
  return op;
}

void SceneManager::unloadScene(SceneId id) { unloads_.push_back(id); }

// Counts unloads and plain loads. Asynchronous loads are left out, as one may wait at its gate for
// as long as the caller likes.
bool SceneManager::hasPendingWork() const {
  if (!unloads_.empty()) return true;
  for (auto& p : pending_)
    if (!p->op) return true;
  return false;
}

void SceneManager::endOfFrame() {
  // The list is swapped out first, so an unload requested while these scenes are being destroyed
  // goes into a fresh list for the next call and does not disturb this loop.
  for (auto id : std::exchange(unloads_, {})) {
    for (auto& s : scenes_)
      if (s.id == id && s.isLoaded) {
        world_.destroyRootsOf(id);
        s.isLoaded = false;
      }
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.id == id; }), scenes_.end());
    // If the active scene has gone, the first loaded one in list order takes over, or an empty id
    // if none is left.
    if (active_ == id) {
      auto loaded = loadedScenes();
      active_ = loaded.empty() ? SceneId{} : loaded.front()->id;
    }
  }
  const std::int64_t frame = world_.time().frameCount;
  // Loads run in request order; one that is waiting at its gate holds the ones after it.
  while (!pending_.empty()) {
    // Refers to the heap object, not to the queue's slot, so it stays valid when code run by a
    // load queues more requests behind it.
    Pending& p = *pending_.front();
    // Erasing the front destroys p, so each use below leaves the loop or starts its next round
    // without touching p again.
    auto failWith = [&](const std::string& err) {
      Log::error(err);
      if (p.op) {
        p.op->error_ = err;
        p.op->done_ = true;
      }
      pending_.erase(pending_.begin());
    };
    // Plain loads run whole, one after another. One that is requested while a scene activates
    // joins the queue and, if nothing ahead holds it up, runs in this same call.
    if (!p.op) {
      auto r = loadNow(p.path, p.mode);
      if (!r) {
        failWith(r.error());
        continue;
      }
      pending_.erase(pending_.begin());
      continue;
    }
    // Asynchronous: one stage per frame.
    if (p.lastFrame == frame) return;
    // A second call with the same frame count finds this value equal and stops above, so stages
    // advance at most once per frame.
    p.lastFrame = frame;
    if (p.stage == 0) {
      auto data = readFile(p.path);
      if (!data) return failWith(data.error());
      p.data = std::move(data.value());
      p.op->progress_ = 0.45f;
      p.stage = 1;
      return;
    }
    // Falls through to the gate below. With the gate open, a load reads its file in one frame and
    // both builds and activates in the next.
    if (p.stage == 1) {
      auto prepared = prepare(p.data, p.path, p.name);
      if (!prepared) return failWith(prepared.error());
      p.prepared = std::move(prepared.value());
      // The built objects no longer need the JSON, so it is dropped now and not held while the
      // load waits at its gate.
      p.data = json();
      p.op->progress_ = 0.9f;
      p.stage = 2;
    }
    // A closed gate leaves the request at the front in stage 2 with progress at 0.9, and it is
    // checked again next frame.
    if (!p.op->allowSceneActivation) return;
    // While this runs, the op still reports 0.9 and not done. done_ is set last, after scene_
    // holds the id.
    SceneId id = activate(std::move(p.prepared), p.mode);
    p.op->scene_ = id;
    p.op->progress_ = 1.0f;
    p.op->done_ = true;
    pending_.erase(pending_.begin());
    return;
  }
}

const SceneInfo* SceneManager::activeScene() const { return scene(active_); }

// Refuses an id that is not listed, and also a scene that is still being prepared, whose objects
// are not awake yet.
bool SceneManager::setActiveScene(SceneId id) {
  const SceneInfo* s = scene(id);
  if (!s || !s->isLoaded) return false;
  active_ = id;
  return true;
}

// Also finds scenes that are prepared but not activated, so callers check isLoaded where it
// matters. The pointer leads into scenes_ and should not be kept across a load or unload.
const SceneInfo* SceneManager::scene(SceneId id) const {
  for (auto& s : scenes_)
    if (s.id == id) return &s;
  return nullptr;
}

// If several loaded scenes share the name, the one listed first is returned.
const SceneInfo* SceneManager::findLoaded(std::string_view name) const {
  for (auto& s : scenes_)
    if (s.isLoaded && s.name == name) return &s;
  return nullptr;
}

// In the order the scenes were added to the list, which endOfFrame() relies on when it picks a new
// active scene.
std::vector<const SceneInfo*> SceneManager::loadedScenes() const {
  std::vector<const SceneInfo*> out;
  for (auto& s : scenes_)
    if (s.isLoaded) out.push_back(&s);
  return out;
}

}  // namespace eng
