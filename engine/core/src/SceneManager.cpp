#include "engine/core/SceneManager.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace eng {

using nlohmann::json;

// A scene whose objects exist (inactive, fields set) but that has not activated yet.
struct SceneManager::Prepared {
  SceneId id;
  std::vector<GameObject*> roots;
  std::vector<GameObject*> kept;  // roots marked to survive scene loads
};

struct SceneManager::Pending {
  std::string path, name;
  LoadSceneMode mode = LoadSceneMode::Single;
  std::shared_ptr<AsyncOperation> op;  // null for a plain deferred load
  int stage = 0;
  std::int64_t lastFrame = -1;
  json data;
  std::unique_ptr<Prepared> prepared;
};

SceneManager::SceneManager(World& world, std::string dir) : world_(world), dir_(std::move(dir)) {}
SceneManager::~SceneManager() = default;

void SceneManager::setSceneDirectory(std::string dir) {
  dir_ = std::move(dir);
  buildLoaded_ = false;
}

void SceneManager::setBuildList(std::vector<std::string> names) {
  build_ = std::move(names);
  buildLoaded_ = true;
}

void SceneManager::loadBuildList() {
  if (buildLoaded_) return;
  buildLoaded_ = true;
  if (dir_.empty()) return;
  std::ifstream in(dir_ + "/build.json");
  if (!in) return;
  json j = json::parse(in, nullptr, false);
  if (!j.is_array()) {
    Log::warning(dir_ + "/build.json: expected a list of scene names; build indices are unset");
    return;
  }
  for (auto& e : j)
    if (e.is_string()) build_.push_back(e.get<std::string>());
}

int SceneManager::buildIndexOf(std::string_view name) const {
  const_cast<SceneManager*>(this)->loadBuildList();
  auto it = std::find(build_.begin(), build_.end(), name);
  return it == build_.end() ? -1 : static_cast<int>(it - build_.begin());
}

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
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result<json>::fail(path + ": cannot open the scene file");
  std::stringstream ss;
  ss << in.rdbuf();
  return parseJsonText(ss.str(), path, {kMaxSceneJsonDepth});
}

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
const char* const kObjectKeys[] = {"name", "active", "layer", "tag", "position", "rotation",
                                   "scale", "components", "children", "dontDestroyOnLoad"};
const char* const kComponentKeys[] = {"type", "enabled", "fields"};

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

struct Builder {
  World& world;
  SceneId scene;
  LoadContext ctx;
  // Pass 1 records (component, its field data, its object path) for pass 2.
  struct FieldWork {
    Component* component;
    const json* fields;
    std::string path;
  };
  std::vector<FieldWork> work;
  std::vector<GameObject*> roots, kept;
  std::map<std::string, std::vector<GameObject*>> byPath;

  Status fail(const std::string& path, const std::string& msg) {
    ctx.objectPath = path;
    ctx.typeName.clear();
    ctx.fieldName.clear();
    return ctx.fail(msg);
  }

  Status readVec(const json& o, const char* key, Vector3& out, const std::string& path) {
    if (!o.contains(key)) return {};
    ctx.objectPath = path;
    ctx.typeName.clear();
    ctx.fieldName = key;
    return FieldCodec<Vector3>::read(o[key], out, ctx);
  }

  // `depth`: 1 for a root, 2 for its children...
  Status object(const json& o, GameObject* parent, const std::string& parentPath, int depth) {
    if (!o.is_object()) return fail(parentPath, "expected an object description, got " + detail::describeJson(o));
    if (!o.contains("name") || !o["name"].is_string() || o["name"].get<std::string>().empty())
      return fail(parentPath.empty() ? "<root>" : parentPath + "/?", "every object needs a non-empty \"name\" string");
    std::string name = o["name"].get<std::string>();
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    if (auto* k = unknownKey(o, kObjectKeys)) return fail(path, std::string("unknown key \"") + k + "\"");
    if (depth > kMaxChildDepth)
      return fail(path, "children nested deeper than " + std::to_string(kMaxChildDepth) + " levels");
    if (o.contains("active") && !o["active"].is_boolean()) return fail(path, "\"active\" must be true or false");
    long long layer = 0;
    if (o.contains("layer") && !jsonIntegerIn(o["layer"], 0, 31, layer))
      return fail(path, "\"layer\" must be an integer from 0 to 31, got " + detail::describeJson(o["layer"]));
    if (o.contains("tag") && !o["tag"].is_string()) return fail(path, "\"tag\" must be a string");
    if (o.contains("dontDestroyOnLoad") && !o["dontDestroyOnLoad"].is_boolean())
      return fail(path, "\"dontDestroyOnLoad\" must be true or false, got " + detail::describeJson(o["dontDestroyOnLoad"]));

    GameObject* g = world.createInScene(scene, name, parent);
    if (!parent) roots.push_back(g);
    byPath[path].push_back(g);
    g->setActive(o.value("active", true));
    g->setLayer(static_cast<int>(layer));
    g->setTag(o.value("tag", std::string()));
    if (o.value("dontDestroyOnLoad", false) && !parent) kept.push_back(g);
    Vector3 p{}, r{}, s{1, 1, 1};
    if (auto st = readVec(o, "position", p, path); !st) return st;
    if (auto st = readVec(o, "rotation", r, path); !st) return st;
    if (auto st = readVec(o, "scale", s, path); !st) return st;
    g->transform().setLocalPosition(p);
    g->transform().setLocalEulerAngles(r);
    g->transform().setLocalScale(s);

    if (o.contains("components")) {
      const json& cs = o["components"];
      if (!cs.is_array()) return fail(path, "\"components\" must be a list");
      for (auto& c : cs) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          return fail(path, "every component needs a \"type\" string");
        std::string type = c["type"].get<std::string>();
        const TypeDesc* td = TypeRegistry::instance().find(type);
        if (!td) return fail(path, "unknown component type \"" + type + "\"");
        if (!td->create) return fail(path, "component type \"" + type + "\" is abstract");
        if (auto* k = unknownKey(c, kComponentKeys))
          return fail(path, "component " + type + ": unknown key \"" + k + "\"");
        if (c.contains("enabled") && !c["enabled"].is_boolean())
          return fail(path, "component " + type + ": \"enabled\" must be true or false");
        Component* comp = g->addComponent(*td);
        comp->setEnabled(c.value("enabled", true));
        if (c.contains("fields")) {
          if (!c["fields"].is_object()) return fail(path, "component " + type + ": \"fields\" must be an object");
          work.push_back({comp, &c["fields"], path});
        }
      }
    }
    if (o.contains("children")) {
      const json& ch = o["children"];
      if (!ch.is_array()) return fail(path, "\"children\" must be a list");
      for (auto& c : ch)
        if (auto st = object(c, g, path, depth + 1); !st) return st;
    }
    return {};
  }

  Status fields() {
    ctx.resolveObject = [this](std::string_view p) -> GameObject* {
      auto it = byPath.find(std::string(p));
      if (it == byPath.end() || it->second.empty()) return nullptr;
      return it->second.front();
    };
    for (auto& w : work) {
      const TypeDesc& td = w.component->type();
      for (auto& [key, value] : w.fields->items()) {
        ctx.objectPath = w.path;
        ctx.typeName = td.name;
        ctx.fieldName = key;
        const FieldDesc* f = td.findField(key);
        if (!f) return ctx.fail("unknown field");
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

Result<std::unique_ptr<SceneManager::Prepared>> SceneManager::prepare(const json& data, const std::string& file,
                                                                      const std::string& name) {
  if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array())
    return Result<std::unique_ptr<Prepared>>::fail(file + ": expected {\"objects\": [...]} at the top level");
  SceneInfo& info = newScene(name, file);
  Builder b{world_, info.id, {}, {}, {}, {}, {}};
  b.ctx.file = file;
  Status st;
  for (auto& o : data["objects"]) {
    st = b.object(o, nullptr, "", 1);
    if (!st) break;
  }
  if (st) st = b.fields();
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
    for (auto& s : scenes_) {
      if (s.id == p->id || !s.isLoaded) continue;
      world_.destroyRootsOf(s.id);
      gone.push_back(s.id);
    }
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(),
                                 [&](auto& s) { return std::find(gone.begin(), gone.end(), s.id) != gone.end(); }),
                  scenes_.end());
  }
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.id == p->id; });
  if (it == scenes_.end()) return {};  // cannot happen: prepare() registered it
  SceneInfo* info = &*it;
  info->isLoaded = true;
  if (mode == LoadSceneMode::Single || !active_ || !scene(active_)) active_ = p->id;
  for (auto* k : p->kept) world_.dontDestroyOnLoad(k);
  auto roots = p->roots;
  for (auto* r : roots)
    if (!r->isPendingDestroy()) r->refreshActive(true);
  SceneInfo copy = *info;
  for (auto& h : loadedHooks_) h(copy, mode);
  return copy.id;
}

Result<SceneId> SceneManager::loadNow(std::string_view nameOrPath, LoadSceneMode mode) {
  std::string name;
  std::string path = resolvePath(nameOrPath, &name);
  auto data = readFile(path);
  if (!data) return data.status();
  auto p = prepare(data.value(), path, name);
  if (!p) return p.status();
  return activate(std::move(p.value()), mode);
}

Result<SceneId> SceneManager::loadFromText(std::string_view text, std::string_view file, LoadSceneMode mode) {
  auto parsed = parseJsonText(text, file, {kMaxSceneJsonDepth});
  if (!parsed) return parsed.status();
  const json& data = parsed.value();
  std::string name(file);
  if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
  if (name.ends_with(".json")) name.resize(name.size() - 5);
  auto p = prepare(data, std::string(file), name);
  if (!p) return p.status();
  return activate(std::move(p.value()), mode);
}

void SceneManager::loadScene(std::string_view nameOrPath, LoadSceneMode mode) {
  auto pend = std::make_unique<Pending>();
  pend->path = resolvePath(nameOrPath, &pend->name);
  pend->mode = mode;
  pending_.push_back(std::move(pend));
}

void SceneManager::loadScene(int buildIndex, LoadSceneMode mode) {
  loadBuildList();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
    Log::error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
    return;
  }
  loadScene(build_[static_cast<std::size_t>(buildIndex)], mode);
}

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

bool SceneManager::hasPendingWork() const {
  if (!unloads_.empty()) return true;
  for (auto& p : pending_)
    if (!p->op) return true;
  return false;
}

void SceneManager::endOfFrame() {
  for (auto id : std::exchange(unloads_, {})) {
    for (auto& s : scenes_)
      if (s.id == id && s.isLoaded) {
        world_.destroyRootsOf(id);
        s.isLoaded = false;
      }
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.id == id; }), scenes_.end());
    if (active_ == id) {
      auto loaded = loadedScenes();
      active_ = loaded.empty() ? SceneId{} : loaded.front()->id;
    }
  }
  const std::int64_t frame = world_.time().frameCount;
  // Loads run in request order; one that is waiting at its gate holds the ones after it.
  while (!pending_.empty()) {
    Pending& p = *pending_.front();
    auto failWith = [&](const std::string& err) {
      Log::error(err);
      if (p.op) {
        p.op->error_ = err;
        p.op->done_ = true;
      }
      pending_.erase(pending_.begin());
    };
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
    p.lastFrame = frame;
    if (p.stage == 0) {
      auto data = readFile(p.path);
      if (!data) return failWith(data.error());
      p.data = std::move(data.value());
      p.op->progress_ = 0.45f;
      p.stage = 1;
      return;
    }
    if (p.stage == 1) {
      auto prepared = prepare(p.data, p.path, p.name);
      if (!prepared) return failWith(prepared.error());
      p.prepared = std::move(prepared.value());
      p.data = json();
      p.op->progress_ = 0.9f;
      p.stage = 2;
    }
    if (!p.op->allowSceneActivation) return;
    SceneId id = activate(std::move(p.prepared), p.mode);
    p.op->scene_ = id;
    p.op->progress_ = 1.0f;
    p.op->done_ = true;
    pending_.erase(pending_.begin());
    return;
  }
}

const SceneInfo* SceneManager::activeScene() const { return scene(active_); }

bool SceneManager::setActiveScene(SceneId id) {
  const SceneInfo* s = scene(id);
  if (!s || !s->isLoaded) return false;
  active_ = id;
  return true;
}

const SceneInfo* SceneManager::scene(SceneId id) const {
  for (auto& s : scenes_)
    if (s.id == id) return &s;
  return nullptr;
}

const SceneInfo* SceneManager::findLoaded(std::string_view name) const {
  for (auto& s : scenes_)
    if (s.isLoaded && s.name == name) return &s;
  return nullptr;
}

std::vector<const SceneInfo*> SceneManager::loadedScenes() const {
  std::vector<const SceneInfo*> out;
  for (auto& s : scenes_)
    if (s.isLoaded) out.push_back(&s);
  return out;
}

}  // namespace eng
