#include "engine/navigation/NavAgent.h"

#include <algorithm>
#include <cmath>

#include "NavMeshCore.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMesh.h"

namespace eng {
namespace {

// Closer than this (metres) to the stopping point counts as there; float noise is far below.
constexpr float kArriveEpsilon = 1e-4f;
// One surface walk covers at most this far (metres), so a long frame cannot outrun
// Detour's small search that follows the agent from polygon to polygon.
constexpr float kMaxSurfaceStep = 1.0f;
constexpr int kMaxVisited = 16;

}  // namespace

NavAgent::NavAgent(const NavMesh& mesh, const NavAgentSettings& settings) : settings_(settings) { setMesh(mesh); }

void NavAgent::setMesh(const NavMesh& mesh) {
  mesh_ = mesh.core_;
  generation_ = 0;
  polygon_ = 0;
  resetPath();
  restDistance_ = 0;
}

std::shared_ptr<detail::NavMeshCore> NavAgent::liveMesh() {
  auto core = mesh_.lock();
  if (core && core->valid()) return core;
  return nullptr;
}

bool NavAgent::isOnNavMesh() const {
  auto core = mesh_.lock();
  return core && core->valid() && polygon_ != 0;
}

void NavAgent::setYaw(float degrees) { yaw_ = mathf::repeatDegrees(degrees); }

float NavAgent::remainingDistance() const {
  if (!hasPath()) return restDistance_;
  return distance(position_, corners_[next_]) + tailLength_[next_];
}

bool NavAgent::hasArrived() const {
  return !hasPath() && remainingDistance() <= std::max(0.0f, settings_.stoppingDistance);
}

void NavAgent::dropPath() {
  if (hasPath()) restDistance_ = remainingDistance();
  corners_.clear();
  tailLength_.clear();
  next_ = 0;
}

void NavAgent::resetPath() {
  dropPath();
  speed_ = 0;
  velocity_ = {};
}

bool NavAgent::warp(Vector3 p) {
  auto core = liveMesh();
  if (!core) return false;
  Vector3 onMesh;
  const dtPolyRef ref = core->nearest(p, &onMesh);
  if (!ref) return false;
  position_ = onMesh;
  destination_ = onMesh;
  polygon_ = ref;
  generation_ = core->generation;
  resetPath();
  restDistance_ = 0;
  return true;
}

// Brings the agent up to date with its mesh after a rebuild or reload: re-placed at the new
// mesh point nearest to it, and its path re-planned. False when it is not on the mesh.
bool NavAgent::resnap(detail::NavMeshCore& core) {
  if (generation_ == core.generation) return polygon_ != 0;
  generation_ = core.generation;
  const bool hadPath = hasPath();
  if (polygon_ == 0) return false;
  Vector3 onMesh;
  polygon_ = core.nearest(position_, &onMesh);
  if (!polygon_) {
    resetPath();
    return false;
  }
  position_ = onMesh;
  if (hadPath && !plan(core, destination_)) resetPath();
  return true;
}

bool NavAgent::plan(detail::NavMeshCore& core, Vector3 target) {
  Vector3 end;
  const dtPolyRef endRef = core.nearest(target, &end);
  if (!endRef) return false;
  const dtPolyRef startRef = static_cast<dtPolyRef>(polygon_);
  int polyCount = 0;
  const dtStatus found = core.query->findPath(startRef, endRef, detail::F3(position_), detail::F3(end), &core.filter,
                                              core.polys.data(), &polyCount, detail::kMaxPathPolygons);
  // Only a complete path is taken: the agent never sets off towards a place it cannot reach.
  if (dtStatusFailed(found) || (found & DT_PARTIAL_RESULT) || polyCount == 0 ||
      core.polys[static_cast<std::size_t>(polyCount - 1)] != endRef) {
    return false;
  }
  int cornerCount = 0;
  const dtStatus straight =
      core.query->findStraightPath(detail::F3(position_), detail::F3(end), core.polys.data(), polyCount,
                                   core.straight.data(), nullptr, nullptr, &cornerCount, detail::kMaxPathPolygons);
  if (dtStatusFailed(straight) || (straight & DT_BUFFER_TOO_SMALL) || cornerCount == 0) return false;

  // The first corner is the agent's own position unless the path has only its end.
  const int first = cornerCount > 1 ? 1 : 0;
  corners_.clear();
  for (int i = first; i < cornerCount; ++i) {
    const float* c = &core.straight[3 * static_cast<std::size_t>(i)];
    corners_.push_back({c[0], c[1], c[2]});
  }
  tailLength_.assign(corners_.size(), 0.0f);
  for (std::size_t i = corners_.size() - 1; i-- > 0;) {
    tailLength_[i] = tailLength_[i + 1] + distance(corners_[i], corners_[i + 1]);
  }
  next_ = 0;
  destination_ = end;
  return true;
}

bool NavAgent::setDestination(Vector3 p) {
  auto core = liveMesh();
  if (!core || !resnap(*core)) return false;
  return plan(*core, p);
}

void NavAgent::advance(detail::NavMeshCore& core, float distanceLeft) {
  Vector3 pos = position_;
  auto ref = static_cast<dtPolyRef>(polygon_);
  dtPolyRef visited[kMaxVisited];
  while (distanceLeft > 0 && next_ < corners_.size()) {
    const Vector3 corner = corners_[next_];
    const Vector3 toCorner = corner - pos;
    const float gap = toCorner.length();
    if (gap <= 1e-6f) {
      ++next_;
      continue;
    }
    const float move = std::min({distanceLeft, gap, kMaxSurfaceStep});
    const Vector3 target = move >= gap ? corner : pos + toCorner * (move / gap);
    heading_ = toCorner / gap;
    // Walk the surface rather than jump, so the polygon under the agent stays known and the
    // agent can never leave the mesh, whatever the float error in the corners.
    detail::F3 result;
    int visitedCount = 0;
    const dtStatus walked = core.query->moveAlongSurface(ref, detail::F3(pos), detail::F3(target), &core.filter,
                                                         result, visited, &visitedCount, kMaxVisited);
    if (dtStatusSucceed(walked) && visitedCount > 0) {
      ref = visited[visitedCount - 1];
      pos = result.vec();
      float height = 0;
      if (dtStatusSucceed(core.query->getPolyHeight(ref, result, &height))) pos.y = height;
    } else {
      pos = target;
    }
    distanceLeft -= move;
    if (move >= gap) ++next_;
  }
  position_ = pos;
  polygon_ = ref;
}

void NavAgent::turn(float dt) {
  const float flat = velocity_.x * velocity_.x + velocity_.z * velocity_.z;
  if (flat < 1e-8f) return;
  const float target = std::atan2(velocity_.x, velocity_.z) * mathf::kRad2Deg;
  if (settings_.angularSpeed <= 0) {
    yaw_ = mathf::repeatDegrees(target);
    return;
  }
  const float maxTurn = settings_.angularSpeed * dt;
  yaw_ = mathf::repeatDegrees(yaw_ + std::clamp(mathf::deltaAngle(yaw_, target), -maxTurn, maxTurn));
}

void NavAgent::update(float dt) {
  if (!(dt > 0)) return;
  auto core = liveMesh();
  if (!core || !resnap(*core)) {
    resetPath();
    return;
  }
  if (!hasPath()) {
    speed_ = 0;
    velocity_ = {};
    return;
  }
  const float stop = std::max(0.0f, settings_.stoppingDistance);
  auto arrive = [&](float remaining) {
    corners_.clear();
    tailLength_.clear();
    next_ = 0;
    restDistance_ = std::clamp(remaining, 0.0f, stop);
    speed_ = 0;
    velocity_ = {};
  };
  float room = remainingDistance() - stop;
  if (room <= kArriveEpsilon) {
    arrive(room + stop);
    return;
  }

  float target = stopped_ ? 0.0f : std::max(0.0f, settings_.speed);
  const float accel = settings_.acceleration;
  if (accel > 0) {
    // The fastest speed from which, after this frame's move, braking at `accel` still stops
    // at the stopping point: v dt + v^2 / 2a <= room. Following it never needs a harder
    // brake than accel, and the last frames land on the point itself.
    const float ad = accel * dt;
    target = std::min(target, std::sqrt(ad * ad + 2.0f * accel * room) - ad);
    speed_ = mathf::moveTowards(speed_, target, accel * dt);
  } else {
    speed_ = target;
  }
  const float step = std::min(speed_ * dt, room);
  if (step > 0) advance(*core, step);
  velocity_ = step > 0 ? heading_ * speed_ : Vector3{};
  turn(dt);

  if (next_ >= corners_.size()) {
    arrive(0);
  } else if ((room = remainingDistance() - stop) <= kArriveEpsilon) {
    arrive(room + stop);
  }
}

}  // namespace eng
