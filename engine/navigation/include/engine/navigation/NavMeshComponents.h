// Navigation in scenes. NavMeshSurface gives its scene a navigation mesh: loaded from baked
// bytes when `bakedFile` names one (fast), otherwise built from the scene's active static box
// colliders. That happens once, at the first of Start or an agent's first use, so every
// object of the scene has woken by then. NavMeshAgent walks its object along paths on that mesh.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"

namespace eng {

class NavMeshSurface : public Component {
 public:
  std::string bakedFile;     // bytes from NavMesh::save(), relative to the scene folder; "" builds
  float agentRadius = 0.3f;  // metres
  float agentHeight = 1.8f;  // metres
  float cellSize = 0.1f;     // metres

  // The mesh, loaded or built on first use.
  NavMesh& mesh();
  // The surface of the current world's active scene, or the first one found.
  static NavMeshSurface* current();
  // Builds the mesh now from the static box colliders of this surface's scene.
  Status build();
  // What build() bakes from: the active static box colliders of this surface's scene, and
  // the settings its fields give.
  NavMeshInput input() const;
  NavMeshSettings settings() const;

  void Start() override { mesh(); }

  static void Bind(TypeBuilder<NavMeshSurface>& t) {
    t.field("bakedFile", &NavMeshSurface::bakedFile, "baked mesh bytes, relative to the scene folder")
        .check(bakedFileProblem)
        .field("agentRadius", &NavMeshSurface::agentRadius, "metres")
        .field("agentHeight", &NavMeshSurface::agentHeight, "metres")
        .field("cellSize", &NavMeshSurface::cellSize, "metres");
  }

 private:
  // What is wrong with a bakedFile value as written in a scene ("" is fine: the mesh is built).
  static std::string bakedFileProblem(const Json& value);

  NavMesh mesh_;
  bool ready_ = false;
};

class NavMeshAgent : public Component {
 public:
  float speed = 1.5f;             // m/s
  float acceleration = 8.0f;      // m/s²
  float angularSpeed = 360.0f;    // deg/s
  float stoppingDistance = 0.0f;  // metres
  bool updateRotation = true;     // the agent turns its object to face where it walks

  bool SetDestination(Vector3 target);
  Vector3 destination() const { return agent_.destination(); }
  Vector3 velocity() const { return agent_.velocity(); }
  float remainingDistance() const { return agent_.remainingDistance(); }
  bool hasPath() const { return agent_.hasPath(); }
  bool pathPending() const { return false; }
  bool isStopped() const { return agent_.isStopped(); }
  void setStopped(bool stopped) { agent_.setStopped(stopped); }
  bool hasArrived() const { return agent_.hasArrived(); }
  bool isOnNavMesh() const { return agent_.isOnNavMesh(); }
  void ResetPath() { agent_.resetPath(); }
  bool Warp(Vector3 p);

  void Start() override;
  void Update() override;

  static void Bind(TypeBuilder<NavMeshAgent>& t) {
    t.field("speed", &NavMeshAgent::speed, "m/s")
        .field("acceleration", &NavMeshAgent::acceleration, "m/s²")
        .field("angularSpeed", &NavMeshAgent::angularSpeed, "deg/s")
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance, "metres")
        .field("updateRotation", &NavMeshAgent::updateRotation, "turn the object to face where it walks");
  }

 private:
  bool attach();
  void applySettings();
  NavAgent agent_;
  bool attached_ = false;
};

}  // namespace eng
