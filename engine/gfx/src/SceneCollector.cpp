/*
 * Turns the world's objects into the draw lists of a frame, in two steps. gather walks the object
 * tree and keeps what could be drawn, in world space and for no camera in particular; prepare then
 * takes one camera, culls and sorts those lists and fills a CameraFrame. The lists hold raw
 * pointers to rooms and canvases, so prepare must run while the gathered objects still exist. Mesh
 * and texture ids and the warnings already given are kept from one gather to the next.
 */
#include "engine/gfx/SceneCollector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/gfx/MeshLibrary.h"
#include "engine/gfx/RenderEnvironment.h"
#include "engine/gfx/TextureLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/Room.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/ui/Canvas.h"

namespace eng::gfx {

namespace {

// Keeps the top three rows of the matrix, row by row, so row 1, column 3 lands in rows[7]. The
// bottom row of an affine matrix is 0, 0, 0, 1 and need not be stored.
InstanceData instanceOf(const Matrix4& m, Color c) {
  InstanceData d{};
  for (int r = 0; r < 3; ++r)
    for (int col = 0; col < 4; ++col) d.rows[r * 4 + col] = m.at(r, col);
  d.color[0] = c.r;
  d.color[1] = c.g;
  d.color[2] = c.b;
  d.color[3] = c.a;
  return d;
}

Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A repeatable pseudo-random number in 0..1 for particle i, stream k.
float hash01(int i, int k) {
  // Unsigned arithmetic wraps on overflow, so the mixing is well defined. The low 24 bits are used
  // at the end because a float holds them exactly.
  std::uint32_t h = static_cast<std::uint32_t>(i) * 2654435761u ^ static_cast<std::uint32_t>(k) * 40503u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

constexpr int kParticlesPerSystem = 24;
// Rooms past this many are not used for culling (one bit each in a frame's visible set).
constexpr std::size_t kMaxRooms = 64;

}  // namespace

void SceneCollector::gather(World& world) {
  items_.clear();
  sprites_.clear();
  particles_.clear();
  lamps_.clear();
  cameras_.clear();
  canvases_.clear();
  rooms_.clear();
  outlineStyles_.clear();
  // The ambient, background and baked-light values may be left from an earlier gather; this flag
  // tells prepare whether to read them.
  hasEnvironment_ = false;
  world.forEachObject([&](GameObject& o) {
    if (!o.transform().parent()) walk(o, Matrix4::identity(), nullptr);
  });
}

// Collects one object's components, then its children. parent is the product of the local
// transforms above the object; outline is the key of the nearest highlighted Outline above it, or
// null, and a highlighted one on the object itself replaces it for the whole subtree.
void SceneCollector::walk(GameObject& o, const Matrix4& parent, const void* outline) {
  // An inactive object hides its whole subtree.
  if (!o.activeInHierarchy() || o.isPendingDestroy()) return;
  const Transform& t = o.transform();
  const Matrix4 model = parent * Matrix4::trs(t.localPosition(), t.localRotation(), t.localScale());
  if (auto* ol = o.getComponent<Outline>(); ol && ol->highlighted()) {
    outline = ol;
    // prepare looks the style up by the component's address; the pointer is only a key and is not
    // followed.
    outlineStyles_[ol] = {ol->color, ol->width};
  }
  for (auto& up : o.components()) {
    Component* c = up.get();
    if (!c->enabled() || c->isPendingDestroy()) continue;
    if (auto* mr = dynamic_cast<MeshRenderer*>(c)) {
      if (!mr->visible()) continue;
      const int mesh = meshId(mr->mesh);
      // An item without a mesh is dropped, but one without a texture is kept with texture id -1.
      if (mesh >= 0) items_.push_back({mesh, textureId(mr->material.mainTexture), model, mr->material.color, outline});
    } else if (auto* light = dynamic_cast<Light*>(c)) {
      // The light shines along its local +z axis. For a spot the cosine of half the cone angle is
      // stored: 60 degrees gives cos 30, about 0.866. Other lights get -2, which is below any
      // cosine.
      if (light->lit())
        lamps_.push_back({model.translation(), model.transformVector({0, 0, 1}).normalized(),
                          light->lightType == LightType::Directional, scaled(light->color, light->intensity), light->range,
                          light->baked,
                          light->lightType == LightType::Spot ? std::cos(light->spotAngle * 0.5f * 0.017453293f) : -2.0f});
    } else if (auto* sr = dynamic_cast<SpriteRenderer*>(c)) {
      if (sr->visible()) {
        const int tex = textureId(sr->sprite);
        if (tex >= 0) sprites_.push_back({model, sr->color, tex});
      }
    } else if (auto* ps = dynamic_cast<ParticleSystem*>(c)) {
      if (ps->isPlaying()) particles_.push_back({model, ps->time(), ps->duration, ps->looping});
    } else if (auto* cam = dynamic_cast<Camera*>(c)) {
      cameras_.push_back(cam);
    } else if (auto* env = dynamic_cast<RenderEnvironment*>(c)) {
      // The first enabled RenderEnvironment met in the walk wins; later ones are ignored.
      if (!hasEnvironment_) {
        hasEnvironment_ = true;
        ambient_ = scaled(env->ambientColor, env->ambientIntensity);
        background_ = env->backgroundColor;
        bakedLightScale_ = env->bakedLightScale;
      }
    } else if (auto* room = dynamic_cast<Room*>(c)) {
      if (rooms_.size() < kMaxRooms) {
        // box maps a unit cube centred on the origin onto the room, so its inverse takes a world
        // point to coordinates where the room spans -0.5 to 0.5 on each axis.
        const Matrix4 box = model * Matrix4::trs({0, 0, 0}, Quaternion::identity(), room->size);
        rooms_.push_back({room, Bounds{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}.transformed(box), box.affineInverse()});
      } else if (warned_.insert("rooms").second) {
        Log::warning("render: more than " + std::to_string(kMaxRooms) + " rooms; the rest do not cull");
      }
    } else if (auto* canvas = dynamic_cast<ui::Canvas*>(c)) {
      if (canvas->worldSpace && canvas->isRootCanvas()) canvases_.push_back(canvas);
    }
  }
  for (auto* child : t.children()) walk(child->gameObject(), model, outline);
}

int SceneCollector::meshId(const std::string& name) {
  if (auto it = meshIds_.find(name); it != meshIds_.end()) return it->second;
  const int id = MeshLibrary::instance().find(name);
  if (id < 0) {
    // gather does not clear warned_, so a missing name is reported once and not every frame.
    if (warned_.insert("mesh:" + name).second) Log::warning("render: no mesh named '" + name + "'; not drawn");
    return -1;  // not cached: a mesh added later is found
  }
  meshIds_.emplace(name, id);
  return id;
}

int SceneCollector::textureId(const std::string& name) {
  // An empty name means no texture was asked for, so it gives -1 without a warning.
  if (name.empty()) return -1;
  if (auto it = textureIds_.find(name); it != textureIds_.end()) return it->second;
  const int id = TextureLibrary::instance().resolve(name);
  if (id < 0 && warned_.insert("tex:" + name).second)
    Log::warning("render: no texture named '" + name + "'; drawing the plain colour");
  textureIds_.emplace(name, id);  // a miss is remembered too: no file lookups every frame
  return id;
}

// Returns a mask in which bit i stands for rooms_[i]. The first room holding the eye decides: its
// own bit is set, and the bit of each gathered room it lists, so an eye in room 0 that lists room
// 2 gives binary 101. An eye in no room gives all ones, which prepare reads as no room culling.
// kMaxRooms keeps the shifts below 64.
std::uint64_t SceneCollector::visibleRooms(Vector3 eye) const {
  for (std::size_t i = 0; i < rooms_.size(); ++i) {
    // Testing in the room's local space uses the true shape of a rotated room, not the larger
    // world-aligned box.
    const Vector3 p = rooms_[i].toLocal.transformPoint(eye);
    if (std::abs(p.x) > 0.5f || std::abs(p.y) > 0.5f || std::abs(p.z) > 0.5f) continue;
    std::uint64_t seen = 1ull << i;
    for (const auto& ref : rooms_[i].room->visibleRooms) {
      const GameObject* other = ref.get();
      if (!other) continue;
      for (std::size_t k = 0; k < rooms_.size(); ++k)
        if (&rooms_[k].room->gameObject() == other) seen |= 1ull << k;
    }
    return seen;
  }
  return ~0ull;
}

// Lays the nearest large, opaque cubes of inView_ into the occlusion map. prepare must have filled
// inView_ for this camera first, and it skips the occlusion test when this returns false.
bool SceneCollector::layDownOccluders(Vector3 eye, const Matrix4& viewProjection) {
  // The nearest solid boxes that are big for how far they are: a box hides most when it is
  // near. Eight copies of house500 drew 2,091 meshes a frame without the map, 590 with the
  // nearest 24 boxes of a tenth of their depth on a 48 x 27 map, 302 with these.
  constexpr std::size_t kMaxOccluders = 128;
  constexpr float kMinSizeForDepth = 0.05f;  // half diagonal over depth
  const int cube = MeshLibrary::instance().find("cube");
  if (cube < 0) return false;
  occluders_.clear();
  for (const InView& s : inView_) {
    // Only the cube mesh counts, because it fills its bounds; a rounder mesh would hide things
    // that show past its corners. A see-through box hides nothing, and a depth of zero or less
    // puts the centre level with the camera or behind it.
    if (s.item->mesh != cube || s.item->color.a < 1 || s.depth <= 0) continue;
    // At depth 40 the half diagonal must be at least 0.05 * 40 = 2 units.
    if (s.bounds.extents().length() < kMinSizeForDepth * s.depth) continue;
    // These point into inView_, which must not grow while they are in use.
    occluders_.push_back(&s);
  }
  if (occluders_.empty()) return false;
  const std::size_t n = std::min(kMaxOccluders, occluders_.size());
  std::partial_sort(occluders_.begin(), occluders_.begin() + static_cast<std::ptrdiff_t>(n), occluders_.end(),
                    [](const InView* a, const InView* b) { return a->depth < b->depth; });
  occlusion_.reset(viewProjection);
  const Bounds unit = MeshLibrary::instance().mesh(cube).bounds;
  int covered = 0;
  for (std::size_t k = 0; k < n; ++k) {
    Vector3 corners[8];
    // Bits 0, 1 and 2 of i pick max or min on x, y and z: i = 5 is max x, min y, max z.
    for (int i = 0; i < 8; ++i)
      corners[i] = occluders_[k]->item->model.transformPoint(
          {i & 1 ? unit.max.x : unit.min.x, i & 2 ? unit.max.y : unit.min.y, i & 4 ? unit.max.z : unit.min.z});
    covered += occlusion_.addBox(corners, eye);
  }
  return covered > 0;
}

// Fills out for one camera from the last gather. The order of steps matters: the frustum is needed
// to pick the point lights, the final light list must stand before meshes record lights by their
// index in it, and occluders are chosen from the items that passed the frustum and room tests.
void SceneCollector::prepare(const Camera& camera, float aspect, const RenderSettings& settings, CameraFrame& out) {
  out.opaque.clear();
  out.transparent.clear();
  out.outlines.clear();
  out.effects.clear();
  out.worldCanvases.clear();
  out.points.clear();
  out.culled = 0;
  out.hasSun = false;

  // The view: the camera's pose without its scale.
  const Transform& ct = camera.transform();
  ViewSetup& v = out.view;
  v.position = ct.position();
  const Quaternion rot = ct.rotation();
  v.right = rot * Vector3::right();
  v.up = rot * Vector3::up();
  v.forward = rot * Vector3::forward();
  v.view = Matrix4::trs(v.position, rot, {1, 1, 1}).affineInverse();
  // The near plane is held at 0.001 or more and the far plane at twice the near or more, so the
  // depth range is never empty: 0 and 0 become 0.001 and 0.002.
  const float nearClip = std::max(camera.nearClip, 1e-3f);
  v.projection = Matrix4::perspective(camera.verticalFieldOfView(aspect), aspect, nearClip, std::max(camera.farClip, nearClip * 2));
  v.viewProjection = v.projection * v.view;
  const Frustum frustum(v.viewProjection);

  out.ambient = hasEnvironment_ ? ambient_ : settings.ambientColor;
  out.background = hasEnvironment_ ? background_ : settings.backgroundColor;
  out.bakedLightScale = hasEnvironment_ ? bakedLightScale_ : 1.0f;

  // Lights: the brightest directional one; the point lights nearest the camera.
  float sunStrength = -1;
  std::vector<std::pair<float, PointLightData>> points;
  for (const Lamp& l : lamps_) {
    if (l.directional) {
      // Brightness is the sum of the channels, with intensity already multiplied in. The first of
      // equally bright lights is kept, and the start value of -1 lets even a black light become
      // the sun.
      const float s = l.color.r + l.color.g + l.color.b;
      if (s > sunStrength) {
        sunStrength = s;
        out.hasSun = true;
        out.toSun = -l.forward;
        out.sunColor = l.color;
      }
    } else if (l.range > 0) {
      const Bounds reach{l.position - Vector3{l.range, l.range, l.range}, l.position + Vector3{l.range, l.range, l.range}};
      if (!frustum.intersects(reach)) continue;
      // The key is the distance to the edge of the light's reach: a light 10 away with range 8
      // (key 2) goes before one 5 away with range 1 (key 4). It is negative when the camera is
      // within range.
      points.push_back({distance(l.position, v.position) - l.range, {l.position, l.range, l.color, l.baked, l.forward, l.cosHalfAngle}});
    }
  }
  std::stable_sort(points.begin(), points.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& p : points) {
    // kMaxPointLights caps the setting because each light takes one bit of a mesh's light mask.
    if (static_cast<int>(out.points.size()) >= std::min(settings.maxPointLights, kMaxPointLights)) break;
    out.points.push_back(p.second);
  }

  const MeshLibrary& meshes = MeshLibrary::instance();
  const std::uint64_t seenRooms = visibleRooms(v.position);
  // A mesh is hidden by the rooms when it touches some room and none of those is seen.
  auto hiddenByRooms = [&](const Bounds& b) {
    if (seenRooms == ~0ull) return false;
    bool inSome = false;
    for (std::size_t i = 0; i < rooms_.size(); ++i) {
      const Bounds& r = rooms_[i].box;
      // Boxes that merely touch count as overlapping, so a mesh on the border of two rooms stays
      // while either is seen. A mesh that touches no room is not hidden by this test.
      if (b.max.x < r.min.x || b.min.x > r.max.x || b.max.y < r.min.y || b.min.y > r.max.y || b.max.z < r.min.z || b.min.z > r.max.z)
        continue;
      if (seenRooms >> i & 1u) return false;
      inSome = true;
    }
    return inSome;
  };
  inView_.clear();
  for (const Item& it : items_) {
    const Bounds b = meshes.mesh(it.mesh).bounds.transformed(it.model);
    if (!frustum.intersects(b) || hiddenByRooms(b)) {
      ++out.culled;
      continue;
    }
    // Depth is measured along the view direction to the box's centre, so it can be negative for a
    // large box that is still partly in view.
    inView_.push_back({&it, b, dot(b.center() - v.position, v.forward)});
  }
  // The occlusion map is used only when no room was gathered. The order of the conditions avoids
  // building the map when it is not wanted.
  const bool occlude = settings.occlusionCulling && rooms_.empty() && layDownOccluders(v.position, v.viewProjection);
  std::vector<LightReach> reaching;
  for (const InView& seen : inView_) {
    const Item& it = *seen.item;
    const Bounds& b = seen.bounds;
    if (occlude && occlusion_.hidden(b)) {
      ++out.culled;
      continue;
    }
    const float depth = seen.depth;
    const Vector3 ax = it.model.transformVector({1, 0, 0}), ay = it.model.transformVector({0, 1, 0}),
                  az = it.model.transformVector({0, 0, 1});
    // An odd number of flipped axes makes this product negative: scale (-1, 1, 1) gives -1. Such a
    // mesh has reversed winding and cannot share an instanced draw with unmirrored ones.
    const bool mirrored = dot(cross(ax, ay), az) < 0;
    const bool baked = meshes.mesh(it.mesh).bakedLight;
    MeshDraw d{it.mesh, it.texture, depth, instanceOf(it.model, it.color), 0, mirrored, baked};
    for (std::size_t i = 0; i < out.points.size(); ++i) {
      if (baked && out.points[i].baked) continue;  // its light is in the vertex colours
      // Sphere against box: the squared distance from the light to the nearest point of the box.
      const PointLightData& l = out.points[i];
      const Vector3 q{std::clamp(l.position.x, b.min.x, b.max.x), std::clamp(l.position.y, b.min.y, b.max.y),
                      std::clamp(l.position.z, b.min.z, b.max.z)};
      if ((q - l.position).sqrLength() < l.range * l.range) d.lights |= 1u << i;
    }
    // Only a mesh reached by some light asks grid_ for another mesh id; the outline further down
    // keeps using the item's own mesh.
    if (d.lights) {
      reaching.clear();
      for (std::size_t i = 0; i < out.points.size(); ++i)
        if (d.lights & (1u << i)) reaching.push_back({out.points[i].position, out.points[i].range});
      d.mesh = grid_.meshFor(it.mesh, it.model, settings.lightCellMetres, reaching);
    }
    (it.color.a < 1 ? out.transparent : out.opaque).push_back(d);
    if (it.outline) {
      // at cannot miss here, since walk stores a style whenever it sets an outline.
      const OutlineStyle& s = outlineStyles_.at(it.outline);
      out.outlines.push_back({it.mesh, mirrored, instanceOf(it.model, s.color), s.width, std::min(b.extents().length(), 0.5f)});
    }
  }
  // Opaque: grouped by mesh, texture, lights and winding so each group is one instanced draw,
  // and front to back inside a group so hidden pixels fail the depth test before shading.
  std::sort(out.opaque.begin(), out.opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.texture != b.texture) return a.texture < b.texture;
    if (a.lights != b.lights) return a.lights < b.lights;
    if (a.mirrored != b.mirrored) return b.mirrored;
    return a.depth < b.depth;
  });
  // Blending needs the farthest first, so these are not grouped by mesh or texture.
  std::sort(out.transparent.begin(), out.transparent.end(), [](const MeshDraw& a, const MeshDraw& b) { return a.depth > b.depth; });

  // Sprites and particles: quads sorted back to front.
  struct Blended {
    float depth;
    Vector3 c[4];
    Color color;
    int texture;
  };
  std::vector<Blended> blended;
  for (const Sprite& s : sprites_) {
    // The corners run lower left, upper left, upper right, lower right, the same order as the uv
    // array below, where v is 0 at the top.
    Blended q{0, {s.model.transformPoint({-0.5f, -0.5f, 0}), s.model.transformPoint({-0.5f, 0.5f, 0}),
                  s.model.transformPoint({0.5f, 0.5f, 0}), s.model.transformPoint({0.5f, -0.5f, 0})},
              s.color, s.texture};
    const Vector3 centre = (q.c[0] + q.c[2]) * 0.5f;
    q.depth = dot(centre - v.position, v.forward);
    blended.push_back(q);
  }
  const int spot = TextureLibrary::instance().resolve("spot");
  // Particles keep no state between frames: place, size and alpha follow from the system's time
  // and the particle's index.
  for (const Particles& p : particles_) {
    const Vector3 origin = p.model.translation();
    const float scale = p.model.axisScale().y;
    const float duration = std::max(p.duration, 0.05f);
    // Half the duration, held between 0.3 and 2 seconds: a duration of 1 gives 0.5, and 10 gives
    // 2.
    const float life = std::clamp(duration * 0.5f, 0.3f, 2.0f);
    for (int i = 0; i < kParticlesPerSystem; ++i) {
      // Births are spread evenly over the duration. With duration 2.4, particle 20 is born at 2.0;
      // at time 0.5 its age is -1.5, so it is skipped, or in a looping system becomes 0.9, which
      // is within its life of 1.2.
      float age = p.time - duration * static_cast<float>(i) / kParticlesPerSystem;
      if (age < 0) {
        if (!p.looping) continue;
        age += duration;  // still flying from the previous cycle
      }
      if (age > life) continue;
      const float k = age / life;
      const float angle = hash01(i, 1) * 6.2831853f;
      const float spread = 0.15f + 0.25f * hash01(i, 2);
      // The sideways drift follows k, so it ends at the same spread for any life; the rise follows
      // age in seconds, so longer-lived particles climb higher.
      const Vector3 pos = origin + Vector3{std::cos(angle) * spread * k, (0.3f + 0.5f * hash01(i, 3)) * age, std::sin(angle) * spread * k} * scale;
      const float size = (0.06f + 0.14f * k) * scale;
      // Alpha rises over the first eighth of the life and falls to 0 at its end: k = 0.5 gives 0.5
      // * 1 * 0.8 = 0.4.
      const float alpha = (1 - k) * std::min(1.0f, k * 8) * 0.8f;
      // Using the camera's right and up makes the quad face the camera whatever the system's
      // rotation.
      const Vector3 r = v.right * size, u = v.up * size;
      Blended q{dot(pos - v.position, v.forward), {pos - r - u, pos - r + u, pos + r + u, pos + r - u}, {0.92f, 0.92f, 0.96f, alpha}, spot};
      if (q.depth > 0) blended.push_back(q);
    }
  }
  // Sprites and particles are sorted together, so they blend correctly over each other. quad
  // merges only neighbours with the same texture, which keeps this order.
  std::stable_sort(blended.begin(), blended.end(), [](const Blended& a, const Blended& b) { return a.depth > b.depth; });
  const Vector2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  for (const Blended& q : blended) out.effects.quad(q.c, uv, q.color, q.texture);

  // World-space canvases, back to front.
  std::vector<std::pair<float, ui::Canvas*>> canvases;
  // Depth is taken at the canvas's position alone; one at or behind the camera plane is dropped
  // below.
  for (auto* c : canvases_) canvases.push_back({dot(c->transform().position() - v.position, v.forward), c});
  std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first > b.first; });
  for (auto& c : canvases)
    if (c.first > 0) out.worldCanvases.push_back(c.second);
}

}  // namespace eng::gfx
