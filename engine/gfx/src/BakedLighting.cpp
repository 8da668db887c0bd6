#include "engine/gfx/BakedLighting.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/gfx/LightingGrid.h"
#include "engine/gfx/Matrix4.h"
#include "engine/gfx/MeshLibrary.h"
#include "engine/gfx/RenderEnvironment.h"
#include "engine/gfx/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsService.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace eng::gfx {

namespace {

constexpr int kRays = 24;
constexpr int kMaxCells = 32;
constexpr float kMinBakedMetres = 1.5f;  // the shorter side of a floor worth baking
constexpr float kFloorMetres = 0.5f;     // a floor's thickness at most
constexpr int kTopFace = 2;              // +y in the box grid's face order
constexpr float kLightUnit = 255;        // the file's light values: 255 is 1.0
constexpr int kMaxLight = 510;           // 2.0: under a lamp the light passes 1
// The lamp as a small bulb: shadow rays to its centre and four points around it, so a
// shadow's edge is soft across a cell instead of a step.
constexpr float kBulbMetres = 0.12f;

struct Occluder {
  Vector3 centre, half;
  Quaternion toLocal;  // inverse rotation
};

const BoxCollider* staticBoxOf(const GameObject& o) {
  auto* b = o.getComponent<BoxCollider>();
  return b && b->isStatic && !b->isTrigger && b->enabled() ? b : nullptr;
}

Matrix4 modelOf(const Transform& t) { return Matrix4::trs(t.position(), t.rotation(), t.lossyScale()); }

// The cells of each face of a unit box drawn at `model`: only the top (+y, the floor one walks
// on) is cut; the sides and the bottom of a floor are hardly seen, and every vertex costs the
// point lights' shading.
void cellsFor(const Matrix4& model, float cell, int cu[6], int cv[6]) {
  for (int f = 0; f < 6; ++f) {
    if (f != kTopFace) {
      cu[f] = cv[f] = 1;
      continue;
    }
    cu[f] = std::clamp(static_cast<int>(std::ceil(boxFaceMetres(model, f, false) / cell - 1e-3f)), 1, kMaxCells);
    cv[f] = std::clamp(static_cast<int>(std::ceil(boxFaceMetres(model, f, true) / cell - 1e-3f)), 1, kMaxCells);
  }
}

// Distance along a ray to an oriented box, or a negative number when it misses.
float hit(const Occluder& b, Vector3 origin, Vector3 dir, float reach) {
  const Vector3 o = b.toLocal * (origin - b.centre), d = b.toLocal * dir;
  float t0 = 0, t1 = reach;
  const float oc[3] = {o.x, o.y, o.z}, dc[3] = {d.x, d.y, d.z}, hc[3] = {b.half.x, b.half.y, b.half.z};
  for (int a = 0; a < 3; ++a) {
    if (std::fabs(dc[a]) < 1e-8f) {
      if (std::fabs(oc[a]) > hc[a]) return -1;
      continue;
    }
    float n = (-hc[a] - oc[a]) / dc[a], f = (hc[a] - oc[a]) / dc[a];
    if (n > f) std::swap(n, f);
    t0 = std::max(t0, n);
    t1 = std::min(t1, f);
    if (t0 > t1) return -1;
  }
  return t0;
}

// A fixed fan of unit directions over +Z, spread evenly by the cosine of their angle.
std::vector<Vector3> fan() {
  std::vector<Vector3> out;
  for (int i = 0; i < kRays; ++i) {
    const float r = std::sqrt((static_cast<float>(i) + 0.5f) / kRays);
    const float a = 2.3999632f * static_cast<float>(i);  // the golden angle
    out.push_back({r * std::cos(a), r * std::sin(a), std::sqrt(std::max(0.0f, 1 - r * r))});
  }
  return out;
}

struct Lamp {
  Vector3 position;
  Color color;  // times intensity
  float range;
};

// What the renderer shades a baked mesh with: the scene's ambient, its brightest sun and its
// baked point lights, read as the SceneCollector reads them.
struct Sources {
  Color ambient;
  bool hasSun = false;
  Vector3 toSun;
  Color sun;
  std::vector<Lamp> lamps;
};

Sources sourcesOf(World& world) {
  Sources out;
  out.ambient = RenderSettings{}.ambientColor;
  std::vector<RenderEnvironment*> envs;
  world.findObjectsOfType(envs);
  for (auto* e : envs)
    if (e->isActiveAndEnabled()) {
      const float k = e->ambientIntensity;
      out.ambient = {e->ambientColor.r * k, e->ambientColor.g * k, e->ambientColor.b * k, 1};
      break;
    }
  std::vector<Light*> lights;
  world.findObjectsOfType(lights);
  float sunStrength = -1;
  for (auto* l : lights) {
    if (!l->lit()) continue;
    const Color c{l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
    if (l->lightType == LightType::Directional) {
      if (const float strength = c.r + c.g + c.b; strength > sunStrength) {
        sunStrength = strength;
        out.hasSun = true;
        out.toSun = -(l->transform().rotation() * Vector3::forward()).normalized();
        out.sun = c;
      }
    } else if (l->baked && l->range > 0) {
      out.lamps.push_back({l->transform().position(), c, l->range});
    }
  }
  return out;
}

// Whether the segment from `from` to `to` passes no static solid box: Bullet ray tests through
// the world's physics, stepping past the colliders that move (doors, items, characters).
bool clear(const PhysicsService& physics, Vector3 from, Vector3 to) {
  Vector3 origin = from;
  for (int step = 0; step < 8; ++step) {
    const Vector3 d = to - origin;
    const float length = d.length();
    if (length < 1e-3f) return true;
    const Vector3 dir = d / length;
    const auto hit = physics.physicsWorld().raycast(origin, dir, length);
    if (!hit) return true;
    const Collider* c = physics.colliderOf(hit->collider);
    if (c && staticBoxOf(c->gameObject()) == c) return false;
    origin = hit->point + dir * 0.01f;  // inside the mover, which the next ray does not see
  }
  return true;
}

struct Target {
  std::string path;
  MeshRenderer* renderer;
  bool slab;
};

std::vector<Target> targets(World& world) {
  std::vector<MeshRenderer*> all;
  world.findObjectsOfType(all);
  std::map<std::string, int> seen;
  std::vector<Target> out;
  for (auto* mr : all) {
    if (mr->mesh != "cube" && mr->mesh != "slab" && mr->mesh.rfind("baked ", 0) != 0) continue;
    const GameObject& g = mr->gameObject();
    const Transform* parent = g.transform().parent();
    if (!staticBoxOf(g) && !(parent && staticBoxOf(parent->gameObject()))) continue;
    // The floors: where occlusion shows most (along the walls, under the furniture). Each baked
    // mesh is a draw of its own, so the walls keep the shared, light-cut cubes.
    const Vector3 size = g.transform().lossyScale();
    if (std::fabs(size.y) > kFloorMetres || std::min(std::fabs(size.x), std::fabs(size.z)) < kMinBakedMetres) continue;
    ++seen[g.path()];
    out.push_back({g.path(), mr, mr->mesh == "slab" || mr->mesh.rfind("baked slab ", 0) == 0});
  }
  std::erase_if(out, [&](const Target& t) { return seen[t.path] > 1; });
  std::sort(out.begin(), out.end(), [](const Target& a, const Target& b) { return a.path < b.path; });
  return out;
}

}  // namespace

nlohmann::json bakeLighting(World& world, const LightingBakeSettings& s) {
  std::vector<Occluder> occluders;
  std::vector<BoxCollider*> boxes;
  world.findObjectsOfType(boxes);
  for (auto* b : boxes) {
    if (!staticBoxOf(b->gameObject())) continue;
    const Transform& t = b->transform();
    const Vector3 size = scale(b->size, t.lossyScale());
    occluders.push_back({t.transformPoint(b->center), {std::fabs(size.x) / 2, std::fabs(size.y) / 2, std::fabs(size.z) / 2},
                         t.rotation().normalized().inverse()});
  }
  const Sources sources = sourcesOf(world);
  const PhysicsService& physics = PhysicsService::of(world);
  const std::vector<Vector3> rays = fan();
  const Vector3 bulb[5] = {{0, 0, 0}, {kBulbMetres, 0, 0}, {-kBulbMetres, 0, 0}, {0, 0, kBulbMetres}, {0, 0, -kBulbMetres}};
  nlohmann::json objects = nlohmann::json::array();
  for (const Target& target : targets(world)) {
    const Matrix4 model = modelOf(target.renderer->transform());
    int cu[6], cv[6];
    cellsFor(model, s.cellMetres, cu, cv);
    MeshData m;
    appendBoxGrid(m, target.slab, cu, cv);
    nlohmann::json light = nlohmann::json::array();
    const Quaternion rot = target.renderer->transform().rotation();
    for (const MeshVertex& v : m.vertices) {
      const Vector3 n = (rot * v.normal).normalized();
      const Vector3 at = model.transformPoint(v.position);
      const Vector3 p = at + n * 0.02f;
      // Occlusion: a fixed fan of rays around the normal.
      const Vector3 helper = std::fabs(n.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
      const Vector3 tx = cross(helper, n).normalized(), ty = cross(n, tx);
      float closed = 0;
      for (const Vector3& r : rays) {
        const Vector3 dir = tx * r.x + ty * r.y + n * r.z;
        float nearest = s.reach;
        for (const Occluder& o : occluders)
          if (const float t = hit(o, p, dir, nearest); t >= 0) nearest = t;
        closed += 1 - nearest / s.reach;
      }
      const float open = std::clamp(1 - s.strength * closed / kRays, 0.0f, 1.0f);
      // The ambient and the sun as the lit shader has them, darkened by the occlusion...
      const float sky = (0.85f + 0.15f * n.y) * open;
      const float sun = sources.hasSun ? std::max(dot(n, sources.toSun), 0.0f) * open : 0.0f;
      float rgb[3] = {sources.ambient.r * sky + sources.sun.r * sun, sources.ambient.g * sky + sources.sun.g * sun,
                      sources.ambient.b * sky + sources.sun.b * sun};
      // ...and each baked lamp with the shader's falloff, times the share of its bulb the
      // static boxes leave in sight.
      for (const Lamp& l : sources.lamps) {
        const Vector3 d = l.position - at;
        const float d2 = d.sqrLength();
        const float f = std::max(1 - d2 / (l.range * l.range), 0.0f);
        const float facing = std::max(dot(n, d), 0.0f) / std::sqrt(d2 + 1e-4f);
        if (f <= 0 || facing <= 0) continue;
        int seen = 0;
        for (const Vector3& o : bulb) seen += clear(physics, l.position + o, p) ? 1 : 0;
        const float k = f * f * facing * static_cast<float>(seen) / 5.0f;
        rgb[0] += l.color.r * k;
        rgb[1] += l.color.g * k;
        rgb[2] += l.color.b * k;
      }
      for (float c : rgb) light.push_back(static_cast<int>(std::clamp(std::lround(c * kLightUnit), 0L, static_cast<long>(kMaxLight))));
    }
    nlohmann::json cells = nlohmann::json::array();
    for (int f = 0; f < 6; ++f) cells.push_back({cu[f], cv[f]});
    objects.push_back({{"path", target.path}, {"slab", target.slab}, {"cells", cells}, {"light", light}});
  }
  // Settings to four places, so the file reads 0.8 rather than the float's 0.800000011920929.
  const auto r4 = [](float v) { return std::round(static_cast<double>(v) * 1e4) / 1e4; };
  return {{"cellMetres", r4(s.cellMetres)}, {"reach", r4(s.reach)}, {"strength", r4(s.strength)},
          {"lamps", sources.lamps.size()}, {"objects", objects}};
}

Status applyBakedLighting(World& world, const nlohmann::json& bake, const std::string& source) {
  if (!bake.is_object() || !bake.contains("objects") || !bake["objects"].is_array())
    return Status::fail(source + ": no \"objects\" list");
  const float cell = bake.value("cellMetres", 0.5f);
  std::map<std::string, MeshRenderer*> byPath;
  for (const Target& t : targets(world)) byPath[t.path] = t.renderer;
  MeshLibrary& lib = MeshLibrary::instance();
  for (const auto& o : bake["objects"]) {
    if (!o.is_object() || !o.contains("path") || !o["path"].is_string() || !o.contains("light") || !o["light"].is_array() ||
        !o.contains("cells") || !o["cells"].is_array() || o["cells"].size() != 6)
      return Status::fail(source + ": an object entry without path, cells or light");
    const std::string path = o["path"];
    auto it = byPath.find(path);
    if (it == byPath.end()) return Status::fail(source + ": " + path + ": no such static box renderer (run tiptoe bake-lighting)");
    int cu[6], cv[6];
    cellsFor(modelOf(it->second->transform()), cell, cu, cv);
    for (int f = 0; f < 6; ++f) {
      const auto& c = o["cells"][static_cast<std::size_t>(f)];
      if (!c.is_array() || c.size() != 2 || c[0] != cu[f] || c[1] != cv[f])
        return Status::fail(source + ": " + path + ": its size changed since the bake (run tiptoe bake-lighting)");
    }
    const bool slab = o.value("slab", false);
    MeshData m;
    appendBoxGrid(m, slab, cu, cv);
    const auto& values = o["light"];
    if (values.size() != 3 * m.vertices.size()) return Status::fail(source + ": " + path + ": wrong number of light values");
    for (std::size_t i = 0; i < values.size(); ++i)
      if (!values[i].is_number_integer() || values[i].get<int>() < 0 || values[i].get<int>() > kMaxLight)
        return Status::fail(source + ": " + path + ": light outside 0.." + std::to_string(kMaxLight));
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
      const auto channel = [&](std::size_t c) { return static_cast<float>(values[3 * i + c].get<int>()) / kLightUnit; };
      m.vertices[i].color = {channel(0), channel(1), channel(2), 1};
    }
    m.bakedLight = true;
    const std::string name = std::string(slab ? "baked slab " : "baked cube ") + path;
    lib.add(name, std::move(m));
    it->second->mesh = name;
  }
  return {};
}

std::string bakeDifference(const nlohmann::json& baked, const nlohmann::json& fresh) {
  if (!baked.is_object() || !baked.contains("objects") || !baked["objects"].is_array()) return "no \"objects\" list";
  const auto& a = baked["objects"];
  const auto& b = fresh["objects"];
  for (const char* key : {"cellMetres", "reach", "strength", "lamps"})
    if (baked.value(key, -1.0) != fresh.value(key, -2.0)) return std::string("the setting ") + key + " differs";
  if (a.size() != b.size()) return std::to_string(a.size()) + " renderers baked, " + std::to_string(b.size()) + " in the level";
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::string path = b[i].value("path", "");
    if (a[i].value("path", "") != path) return "renderer " + std::to_string(i) + " is " + path + " now";
    if (a[i].value("cells", nlohmann::json()) != b[i]["cells"] || a[i].value("slab", false) != b[i].value("slab", false))
      return path + ": its size or shape changed";
    const auto& va = a[i].value("light", nlohmann::json::array());
    const auto& vb = b[i]["light"];
    if (va.size() != vb.size()) return path + ": a different number of values";
    for (std::size_t k = 0; k < va.size(); ++k)
      if (!va[k].is_number_integer() || std::abs(va[k].get<int>() - vb[k].get<int>()) > 2) return path + ": its light changed";
  }
  return "";
}

std::string bakeText(const nlohmann::json& bake) {
  std::string out = "{\"cellMetres\": " + nlohmann::json(bake["cellMetres"]).dump() + ", \"reach\": " +
                    nlohmann::json(bake["reach"]).dump() + ", \"strength\": " + nlohmann::json(bake["strength"]).dump() +
                    ", \"lamps\": " + nlohmann::json(bake["lamps"]).dump() + ",\n \"objects\": [\n";
  const auto& objects = bake["objects"];
  for (std::size_t i = 0; i < objects.size(); ++i) out += "  " + objects[i].dump() + (i + 1 < objects.size() ? ",\n" : "\n");
  return out + " ]}\n";
}

void BakedLighting::Start() {
  if (bakedFile.empty()) return;
  const std::string path = world().scenes().sceneDirectory() + "/" + bakedFile;
  std::ifstream in(path);
  if (!in) {
    Log::warning(path + ": baked lighting not found; the level draws unbaked");
    return;
  }
  const nlohmann::json bake = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (bake.is_discarded()) {
    Log::warning(path + ": baked lighting is not JSON; the level draws unbaked");
    return;
  }
  if (auto st = applyBakedLighting(world(), bake, path); !st) Log::warning(st.error() + "; the level draws unbaked");
}

}  // namespace eng::gfx
