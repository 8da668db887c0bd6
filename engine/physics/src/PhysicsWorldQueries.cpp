// Raycast, overlap, sweep and penetration queries: btDbvt culls, then the exact tests of
// ShapeTests (boxes, spheres, capsules, triangles) or Bullet's convex cast (sweeps) decide.
#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/physics/PhysicsWorld.h"
#include "PhysicsWorldImpl.h"

namespace eng {

using physics::ColliderRecord;
using physics::component;

namespace {

// An unbounded ray is cut here (metres) so segment-based tests stay finite.
constexpr float kFarthestRay = 1e7f;

Vector3 vmin(Vector3 a, Vector3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
Vector3 vmax(Vector3 a, Vector3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
Vector3 divide(Vector3 a, Vector3 b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }
btVector3 toBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Rotation comes from the pose but the origin from the frame, so Bullet shapes sit on the
// collider's centre. Scale is left out because it needs separate handling; the mesh sweep passes
// it to bulletShape.
btTransform transformOf(const ColliderRecord& c) {
  const Quaternion& q = c.pose.rotation;
  return btTransform(btQuaternion(q.x, q.y, q.z, q.w), toBt(c.frame.origin));
}

// Ray against one collider's exact shape; t in [0, tMax].
bool rayCollider(const ColliderRecord& c, Vector3 o, Vector3 d, float tMax, float& t, Vector3& n) {
  switch (c.shape) {
    case ColliderShape::Box: {
      Vector3 nl;
      if (!physics::rayBoxLocal(c.frame.toLocal(o), c.frame.dirToLocal(d), c.half, tMax, t, nl)) return false;
      n = c.frame.dirToWorld(nl);
      return true;
    }
    case ColliderShape::Sphere:
      if (!physics::raySphere(o, d, c.segA, c.r, tMax, t)) return false;
      n = (o + d * t - c.segA).normalized();
      return true;
    case ColliderShape::Capsule:
      return physics::rayCapsule(o, d, c.segA, c.segB, c.r, tMax, t, n);
    case ColliderShape::Mesh: {
      Vector3 s = c.pose.scale;
      // The mesh test takes a segment, so tMax must be finite here. Dividing both ends by the
      // scale reaches unscaled mesh space, and a straight line keeps its proportions under that
      // map, so the fraction found there times tMax is the world distance.
      Vector3 from = divide(c.frame.toLocal(o), s), to = divide(c.frame.toLocal(o + d * tMax), s);
      float fraction;
      Vector3 nl;
      if (!c.mesh->raycast(from, to, fraction, nl)) return false;
      t = fraction * tMax;
      // Normals scale by the inverse: with scale (2, 1, 1) the mesh normal direction (1, 1, 0)
      // becomes (0.5, 1, 0), which stays perpendicular to the stretched surface. Multiplying by
      // the scale would tilt it the wrong way.
      n = c.frame.dirToWorld(divide(nl, s)).normalized();
      return true;
    }
  }
  return false;
}

// Separation of an upright-or-not capsule (segment p-q, radius r) from one collider.
struct PenetrationQuery {
  Vector3 p, q;
  float r = 0;
};

bool penetrationBox(const ColliderRecord& c, const PenetrationQuery& pq, Vector3& n, float& depth) {
  Vector3 a = c.frame.toLocal(pq.p), b = c.frame.toLocal(pq.q);
  float t;
  float d2 = physics::segmentBoxDist2(a, b, c.half, t);
  if (d2 >= pq.r * pq.r) return false;
  // Outside the box the push runs from the nearest box point to the nearest core point: with r =
  // 0.5 and a gap of 0.3 the depth is 0.2. A smaller gap than this gives no reliable direction.
  if (d2 > 1e-12f) {
    Vector3 s = a + (b - a) * t;
    Vector3 onBox = physics::clampToBox(s, c.half);
    float dist = std::sqrt(d2);
    n = c.frame.dirToWorld((s - onBox) / dist);
    depth = pq.r - dist;
    return true;
  }
  // The core segment is inside: push out through the nearest face.
  depth = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    float hi = component(c.half, i);
    float lo = std::fmin(component(a, i), component(b, i)), up = std::fmax(component(a, i), component(b, i));
    // Moving along +axis must lift the segment's lowest coordinate to hi + r, and the other way
    // its highest must drop to -hi - r. With hi = 1, a span of 0.2 to 0.6 and r = 0.5 the exits
    // cost 1.3 and 2.1, so + wins on this axis.
    float out[2] = {hi - lo + pq.r, up + hi + pq.r};  // along +axis, along -axis
    for (int k = 0; k < 2; ++k) {
      if (out[k] < depth) {
        depth = out[k];
        n = c.frame.axis[i] * (k == 0 ? 1.0f : -1.0f);
      }
    }
  }
  return true;
}

bool penetrationRounded(const ColliderRecord& c, const PenetrationQuery& pq, Vector3& n, float& depth) {
  Vector3 c1, c2;
  float rr = pq.r + c.r;
  float d2 = physics::segmentSegmentDist2(pq.p, pq.q, c.segA, c.segB, c1, c2);
  if (d2 >= rr * rr) return false;
  float dist = std::sqrt(d2);
  // Crossing cores give no direction between the closest points, so world up is used and the depth
  // is close to the full rr.
  n = dist > 1e-6f ? (c1 - c2) / dist : Vector3::up();
  depth = rr - dist;
  return true;
}

// State for the triangle callback of penetrationMesh, which captures nothing and gets this through
// its void pointer. Positions are in the collider's rotated frame with the scale applied, so r is
// a true length there.
struct MeshPenetration {
  Vector3 scale, p, q;
  float r = 0;
  Vector3 normal;  // scaled local
  float depth = 0;
};

bool penetrationMesh(const ColliderRecord& c, const PenetrationQuery& pq, Vector3& n, float& depth) {
  MeshPenetration m;
  m.scale = c.pose.scale;
  m.p = c.frame.toLocal(pq.p);
  m.q = c.frame.toLocal(pq.q);
  m.r = pq.r;
  Vector3 pad{pq.r, pq.r, pq.r};
  // The mesh is searched in unscaled space, so the padded bounds are divided by the scale. A
  // negative component swaps low and high, such as -1..3 over -2 giving 0.5..-1.5, which the vmin
  // and vmax in the call put back in order.
  Vector3 lo = divide(vmin(m.p, m.q) - pad, m.scale), hi = divide(vmax(m.p, m.q) + pad, m.scale);
  c.mesh->anyTriangle(vmin(lo, hi), vmax(lo, hi), [](void* ctx, Vector3 a, Vector3 b, Vector3 cc) {
    auto& mp = *static_cast<MeshPenetration*>(ctx);
    a = scale(a, mp.scale);
    b = scale(b, mp.scale);
    cc = scale(cc, mp.scale);
    Vector3 onSeg, onTri;
    float d2 = physics::segmentTriangleDist2(mp.p, mp.q, a, b, cc, onSeg, onTri);
    if (d2 >= mp.r * mp.r) return false;
    float dist = std::sqrt(d2);
    Vector3 nn;
    float dd;
    if (dist > 1e-6f) {
      nn = (onSeg - onTri) / dist;
      dd = mp.r - dist;
    } else {
      // The core segment pierces the triangle: push out along its face normal, to the
      // side the segment's middle is on.
      nn = cross(b - a, cc - a).normalized();
      if (dot((mp.p + mp.q) * 0.5f - a, nn) < 0) nn = -nn;
      // Both ends have to finish at least r in front of the plane. With signed distances 0.8 and
      // -0.2 and r = 0.3 the lower end decides, giving a depth of 0.5.
      dd = mp.r - std::fmin(dot(mp.p - a, nn), dot(mp.q - a, nn));
    }
    if (dd > mp.depth) {
      mp.depth = dd;
      mp.normal = nn;
    }
    return false;  // visit every triangle: the deepest one wins
  }, &m);
  if (m.depth <= 0) return false;
  n = c.frame.dirToWorld(m.normal);
  depth = m.depth;
  return true;
}

// Keeps the nearest hit over several objectQuerySingle calls. Bullet checks m_closestHitFraction
// before reporting, so a result is accepted here without a comparison, and lowering the fraction
// narrows the later queries. current must be set before each query, as it is what ties a result to
// its slot.
struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    m_closestHitFraction = r.m_hitFraction;
    normal = r.m_hitNormalLocal;
    point = r.m_hitPointLocal;
    index = current;
    hit = true;
    return r.m_hitFraction;
  }
  btVector3 normal{0, 0, 0}, point{0, 0, 0};
  uint32_t current = 0, index = 0;
  bool hit = false;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                QueryFilter filter) const {
  const Impl& w = *impl_;
  w.maintainTree();
  float len = direction.length();
  // The negated comparisons also turn away NaN. A zero direction or negative distance finds
  // nothing, while a maxDistance of 0 is still tested.
  if (!(len > 0) || !(maxDistance >= 0) || !w.tree.m_root) return std::nullopt;
  Vector3 d = direction / len;
  float best = std::fmin(maxDistance, kFarthestRay);
  // Zero components get a huge finite inverse so slab products never turn into NaN.
  auto inverse = [](float v) { return v != 0.0f ? 1.0f / v : 1e30f; };
  const float inv[3] = {inverse(d.x), inverse(d.y), inverse(d.z)};
  const float o[3] = {origin.x, origin.y, origin.z};
  auto enter = [&](const btDbvtNode* n, float limit, float& tEnter) {
    const btVector3 &mi = n->volume.Mins(), &mx = n->volume.Maxs();
    float t0 = 0.0f, t1 = limit;
    for (int i = 0; i < 3; ++i) {
      float a = (mi[i] - o[i]) * inv[i], b = (mx[i] - o[i]) * inv[i];
      t0 = std::fmax(t0, std::fmin(a, b));
      t1 = std::fmin(t1, std::fmax(a, b));
    }
    tEnter = t0;
    return t0 <= t1;
  };

  bool hit = false;
  RaycastHit result;
  uint64_t bestSerial = 0;
  auto& stack = w.rayStack;
  // Clearing keeps the capacity from earlier calls. The stack belongs to Impl, so raycasts on one
  // world have to run one at a time.
  stack.clear();
  float t0;
  if (enter(w.tree.m_root, best, t0)) stack.emplace_back(w.tree.m_root, t0);
  while (!stack.empty()) {
    auto [n, tn] = stack.back();
    stack.pop_back();
    // best may have shrunk since this node was pushed. Nodes at exactly best are still opened so
    // that the serial tie-break below can see them.
    if (tn > best) continue;
    if (n->isinternal()) {
      float ta, tb;
      bool ha = enter(n->childs[0], best, ta), hb = enter(n->childs[1], best, tb);
      // Nearer child on top so it is tested first and shrinks `best` for the other.
      if (ha && hb) {
        bool aFirst = ta <= tb;
        stack.emplace_back(aFirst ? n->childs[1] : n->childs[0], aFirst ? tb : ta);
        stack.emplace_back(aFirst ? n->childs[0] : n->childs[1], aFirst ? ta : tb);
      } else if (ha) {
        stack.emplace_back(n->childs[0], ta);
      } else if (hb) {
        stack.emplace_back(n->childs[1], tb);
      }
      continue;
    }
    uint32_t index = Impl::leafIndex(n);
    const ColliderRecord& c = w.slots[index];
    if (!Impl::passes(c, index, filter)) continue;
    float t;
    Vector3 normal;
    if (!rayCollider(c, origin, d, best, t, normal)) continue;
    // Equal distances go to the smaller serial, which makes the answer independent of the order of
    // the walk: of serials 7 and 4 both hit at t = 3, 4 wins even if 7 came first.
    if (hit && (t > best || (t == best && c.serial > bestSerial))) continue;
    hit = true;
    best = t;
    bestSerial = c.serial;
    result = {c.id(index), origin + d * t, normal, t};
  }
  if (!hit) return std::nullopt;
  return result;
}

std::size_t PhysicsWorld::overlapSphere(Vector3 center, float radius, std::vector<ColliderId>& out,
                                        QueryFilter filter) const {
  const Impl& w = *impl_;
  w.maintainTree();
  w.found.clear();
  if (radius > 0) {
    // A sphere is passed on as a capsule whose two ends coincide. found was cleared before the
    // radius check, so a rejected radius hands emitFound an empty list and not the last call's.
    w.forEachNearPoint(center, radius, [&](uint32_t index) {
      const ColliderRecord& c = w.slots[index];
      if (Impl::passes(c, index, filter) && physics::overlapsRounded(c, center, center, radius))
        w.found.emplace_back(c.serial, c.id(index));
    });
  }
  return w.emitFound(out);
}

std::size_t PhysicsWorld::overlapCapsule(Vector3 a, Vector3 b, float radius, std::vector<ColliderId>& out,
                                         QueryFilter filter) const {
  const Impl& w = *impl_;
  w.maintainTree();
  w.found.clear();
  if (radius > 0) {
    Vector3 pad{radius, radius, radius};
    w.forEachInBox(vmin(a, b) - pad, vmax(a, b) + pad, [&](uint32_t index) {
      const ColliderRecord& c = w.slots[index];
      if (Impl::passes(c, index, filter) && physics::overlapsRounded(c, a, b, radius))
        w.found.emplace_back(c.serial, c.id(index));
    });
  }
  return w.emitFound(out);
}

// Moves an unrotated cast shape along a straight path and returns the nearest hit. castExtent is
// the half size of the cast's bounding box and has to cover it fully, or colliders beside the path
// get culled.
std::optional<SweepHit> PhysicsWorld::Impl::sweep(const btConvexShape& cast, Vector3 from, Vector3 to,
                                                  Vector3 castExtent, const QueryFilter& filter) const {
  const Impl& w = *this;
  w.maintainTree();
  Vector3 delta = to - from;
  float length = delta.length();
  // Without motion there is no answer, even when the start already overlaps something.
  if (!(length > 0)) return std::nullopt;
  btTransform fromT(btQuaternion::getIdentity(), toBt(from)), toT(btQuaternion::getIdentity(), toBt(to));
  ClosestSweep cb;
  w.forEachInBox(vmin(from, to) - castExtent, vmax(from, to) + castExtent, [&](uint32_t index) {
    const ColliderRecord& c = w.slots[index];
    if (!passes(c, index, filter)) return;
    cb.current = index;
    btTransform xf = transformOf(c);
    auto query = [&](const btCollisionShape& target) {
      btCollisionWorld::objectQuerySingle(&cast, fromT, toT, &w.sweepTarget, &target, xf, cb, 0);
    };
    switch (c.shape) {
      case ColliderShape::Box: {
        btBoxShape box(toBt(c.half));
        box.setMargin(0);  // exact faces; btBoxShape otherwise rounds its edges by the margin
        query(box);
        break;
      }
      case ColliderShape::Sphere:
        query(btSphereShape(c.r));
        break;
      case ColliderShape::Capsule:
        // btCapsuleShape wants the distance between cap centres, not the full height, and runs
        // along its local Y, so the collider's segment must lie on that axis.
        query(btCapsuleShape(c.r, (c.segB - c.segA).length()));
        break;
      case ColliderShape::Mesh:
        query(*c.mesh->bulletShape(c.pose.scale));
        break;
    }
  });
  if (!cb.hit) return std::nullopt;
  const ColliderRecord& c = w.slots[cb.index];
  SweepHit hit;
  hit.collider = c.id(cb.index);
  hit.point = fromBt(cb.point);
  hit.normal = fromBt(cb.normal).normalized();
  hit.fraction = cb.m_closestHitFraction;
  hit.distance = hit.fraction * length;
  return hit;
}

std::optional<SweepHit> PhysicsWorld::sweepSphere(Vector3 from, Vector3 to, float radius,
                                                  QueryFilter filter) const {
  if (!(radius > 0)) return std::nullopt;
  btSphereShape cast(radius);
  return impl_->sweep(cast, from, to, Vector3{radius, radius, radius}, filter);
}

std::optional<SweepHit> PhysicsWorld::sweepCapsule(Vector3 from, Vector3 to, float radius, float height,
                                                   QueryFilter filter) const {
  if (!(radius > 0)) return std::nullopt;
  // height counts both caps. With height 1.8 and radius 0.3 the core is 1.2 and the y extent 0.3 +
  // 0.6 = 0.9; a height below twice the radius leaves a core of 0, a sphere.
  float core = std::fmax(0.0f, height - 2.0f * radius);
  btCapsuleShape cast(radius, core);
  return impl_->sweep(cast, from, to, Vector3{radius, radius + 0.5f * core, radius}, filter);
}

std::size_t PhysicsWorld::computePenetration(Vector3 center, float radius, float height,
                                             std::vector<Penetration>& out, QueryFilter filter) const {
  const Impl& w = *impl_;
  w.maintainTree();
  out.clear();
  if (!(radius > 0)) return 0;
  float halfCore = std::fmax(0.0f, 0.5f * height - radius);
  // p is the lower end since halfCore is never negative, which is why the search box below can use
  // p and q without sorting them.
  PenetrationQuery pq{center - Vector3{0, halfCore, 0}, center + Vector3{0, halfCore, 0}, radius};
  w.foundPenetrations.clear();
  Vector3 pad{radius, radius, radius};
  w.forEachInBox(pq.p - pad, pq.q + pad, [&](uint32_t index) {
    const ColliderRecord& c = w.slots[index];
    if (!Impl::passes(c, index, filter)) return;
    // normal and depth are used only after a touching result. Each collider gets an entry of its
    // own that pushes the capsule out of that collider alone; the pushes are not combined.
    Penetration p;
    bool touching = false;
    switch (c.shape) {
      case ColliderShape::Box: touching = penetrationBox(c, pq, p.normal, p.depth); break;
      case ColliderShape::Sphere:
      case ColliderShape::Capsule: touching = penetrationRounded(c, pq, p.normal, p.depth); break;
      case ColliderShape::Mesh: touching = penetrationMesh(c, pq, p.normal, p.depth); break;
    }
    if (!touching) return;
    p.collider = c.id(index);
    w.foundPenetrations.emplace_back(c.serial, p);
  });
  // Sorting by serial makes the order of the results independent of the tree's layout.
  std::sort(w.foundPenetrations.begin(), w.foundPenetrations.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& f : w.foundPenetrations) out.push_back(f.second);
  return out.size();
}

}  // namespace eng
