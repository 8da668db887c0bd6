// NavAgent: a walker that follows paths over a NavMesh, simulated by the caller's update(dt).
// The navigation component drives one per character. Paths are planned at once when a
// destination is set (never pending). Agents do not avoid each other.
// The agent holds a weak handle to its mesh: if the mesh is destroyed the agent stops, and
// if it is rebuilt or reloaded the agent re-plans on its next update.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

class NavMesh;
namespace detail {
struct NavMeshCore;
}

struct NavAgentSettings {
  float speed = 1.5f;             // m/s, top speed along the path (a walking guard)
  float acceleration = 8.0f;      // m/s², used both to speed up and to brake (<= 0: instant)
  float angularSpeed = 360.0f;    // deg/s the facing turns towards the motion (<= 0: instant)
  float stoppingDistance = 0.0f;  // metres along the path; the agent stops this short of the end
  // The walker's shape, for whoever draws or collides it. Paths keep the clearance the mesh
  // was baked with (NavMeshSettings::agentRadius), whatever these say.
  float radius = 0.3f;            // metres
  float height = 1.8f;            // metres
};

class NavAgent {
 public:
  NavAgent() = default;  // not on any mesh until setMesh()
  explicit NavAgent(const NavMesh& mesh, const NavAgentSettings& settings = {});

  // Moves the agent to another mesh, dropping its path; it must be warp()ed onto it.
  void setMesh(const NavMesh& mesh);
  NavAgentSettings& settings() { return settings_; }
  const NavAgentSettings& settings() const { return settings_; }

  // Puts the agent at the mesh point nearest to `p`, with no path and at rest.
  // Returns false, changing nothing, when no mesh is within the mesh's queryExtents of `p`.
  bool warp(Vector3 p);
  Vector3 position() const { return position_; }
  // True once warped onto a mesh that is still alive.
  bool isOnNavMesh() const;

  // Plans a path from where the agent stands to the mesh point nearest to `p`, which then
  // becomes destination(). Returns false, leaving the current path as it was, when the agent
  // is not on a mesh, no mesh is within queryExtents of `p`, or that point cannot be reached
  // from here (another floor island, a closed door): the agent never sets off on a partial path.
  bool setDestination(Vector3 p);
  // The snapped end of the current or last path; the agent's own position before any.
  Vector3 destination() const { return destination_; }
  // Drops the path; the agent stands still where it is.
  void resetPath();

  // World velocity after the last update, metres per second.
  Vector3 velocity() const { return velocity_; }
  // Facing as a rotation about +Y in degrees, [0, 360); 0 looks along +Z, 90 along +X.
  float yaw() const { return yaw_; }
  Quaternion rotation() const { return Quaternion::euler(0, yaw_, 0); }
  void setYaw(float degrees);

  // Metres left along the path; with no path, how far short of the last destination the
  // agent stopped (0 when it never had one).
  float remainingDistance() const;
  bool hasPath() const { return next_ < corners_.size(); }
  bool pathPending() const { return false; }
  // While stopped the agent brakes and holds its path; clearing the flag resumes it.
  bool isStopped() const { return stopped_; }
  void setStopped(bool stopped) { stopped_ = stopped; }
  // No path left and within stoppingDistance of the destination.
  bool hasArrived() const;
  // The turning points still ahead, the one being walked to first.
  std::span<const Vector3> corners() const {
    return std::span<const Vector3>(corners_).subspan(next_);
  }

  // Advances the simulation by `dt` seconds: accelerates along the path, brakes to stop at
  // the end, turns the facing. The motion follows the straight legs between corners exactly
  // (changing direction at a corner at once) while the facing catches up at angularSpeed.
  // dt <= 0 changes nothing.
  void update(float dt);

 private:
  std::shared_ptr<detail::NavMeshCore> liveMesh();
  void dropPath();
  bool plan(detail::NavMeshCore& core, Vector3 target);
  bool resnap(detail::NavMeshCore& core);
  void advance(detail::NavMeshCore& core, float distance);
  void turn(float dt);

  std::weak_ptr<detail::NavMeshCore> mesh_;
  std::uint32_t generation_ = 0;  // mesh generation polygon_ and corners_ belong to
  std::uint64_t polygon_ = 0;     // mesh polygon under position_; 0 when off the mesh
  NavAgentSettings settings_;
  Vector3 position_;
  Vector3 destination_;
  Vector3 velocity_;
  Vector3 heading_;               // unit direction of the last move
  float speed_ = 0;               // m/s along the path
  float yaw_ = 0;
  float restDistance_ = 0;
  bool stopped_ = false;
  std::vector<Vector3> corners_;   // whole path after the start; the ones before next_ are behind
  std::vector<float> tailLength_;  // metres from corners_[i] to the last corner
  std::size_t next_ = 0;           // index into corners_ of the corner being walked to
};

}  // namespace eng
