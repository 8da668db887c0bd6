/*
 * Connects scene objects to the navigation mesh and its agents. A surface gathers the boxes of its
 * own scene and, the first time its mesh is asked for, loads a baked file or builds the mesh from
 * those boxes. An agent finds a surface when it first attaches and is warped onto that mesh. From
 * then on each frame copies its public fields into the inner agent, steps it and writes the
 * resulting position back to the transform.
 */
#include "engine/navigation/NavMeshComponents.h"

#include <vector>

#include "engine/core/FileText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace eng {

// Prefers a surface in the active scene and otherwise takes the first one found; null without a
// world or any surface.
NavMeshSurface* NavMeshSurface::current() {
  World* w = World::current();
  if (!w) return nullptr;
  std::vector<NavMeshSurface*> all;
  w->findObjectsOfType(all);
  const SceneInfo* active = w->scenes().activeScene();
  for (auto* s : all)
    if (active && s->gameObject().scene() == active->id) return s;
  return all.empty() ? nullptr : all.front();
}

NavMeshInput NavMeshSurface::input() const {
  NavMeshInput input;
  std::vector<BoxCollider*> boxes;
  world().findObjectsOfType(boxes);
  for (auto* b : boxes) {
    // Objects that may move, triggers and boxes of other scenes leave no mark on the mesh.
    if (!b->isStatic || b->isTrigger || b->gameObject().scene() != gameObject().scene()) continue;
    const Transform& t = b->transform();
    input.addBox({t.transformPoint(b->center), scale(b->size, t.lossyScale()), t.rotation(), true});
  }
  return input;
}

NavMeshSettings NavMeshSurface::settings() const {
  NavMeshSettings s;
  s.agentRadius = agentRadius;
  s.agentHeight = agentHeight;
  s.cellSize = cellSize;
  return s;
}

std::string NavMeshSurface::bakedFileProblem(const Json& value) {
  const std::string& file = value.get_ref<const std::string&>();
  if (file.empty()) return {};
  // The folder is checked again when the file is read: a link in it may still lead out.
  return relativeNameProblem(file);
}

Status NavMeshSurface::build() { return mesh_.build(input(), settings()); }

NavMesh& NavMeshSurface::mesh() {
  if (ready_) return mesh_;
  // Set before the work, so a failed load or build is not repeated on every call; callers then get
  // the mesh as it stands.
  ready_ = true;
  if (!bakedFile.empty()) {
    const std::string path = world().scenes().sceneDirectory() + "/" + bakedFile;
    auto inside = fileInsideFolder(world().scenes().sceneDirectory(), bakedFile);
    // A missing file becomes an empty text instead of an error, so it shares the "not found"
    // warning with an empty file.
    auto text = inside && fileExists(path) ? readFileText(path) : Result<std::string>(std::string());
    if (!inside) {
      Log::warning(gameObject().path() + ": NavMeshSurface.bakedFile \"" + bakedFile + "\" " + inside.error() +
                   "; building it instead");
    } else if (!text) {
      Log::warning(text.error() + "; building it instead");
    } else if (text.value().empty()) {
      Log::warning(path + ": baked navigation mesh not found; building it instead");
    } else {
      const std::vector<std::uint8_t> bytes(text.value().begin(), text.value().end());
      if (auto st = mesh_.load(bytes); st) return mesh_;
      else Log::warning(path + ": baked navigation mesh rejected (" + st.error() + "); building it instead");
    }
  }
  if (auto st = build(); !st) Log::warning(gameObject().path() + ": NavMeshSurface: " + st.error());
  return mesh_;
}

void NavMeshAgent::applySettings() {
  auto& s = agent_.settings();
  s.speed = speed;
  s.acceleration = acceleration;
  s.angularSpeed = angularSpeed;
  s.stoppingDistance = stoppingDistance;
}

// Does nothing once it has succeeded. Until then Start, Warp and SetDestination each try again,
// while Update only waits.
bool NavMeshAgent::attach() {
  if (attached_) return true;
  NavMeshSurface* surface = NavMeshSurface::current();
  if (!surface) return false;
  agent_.setMesh(surface->mesh());
  applySettings();
  attached_ = agent_.warp(transform().position());
  // Starts from the object's own heading, since Update writes the agent's rotation over it when
  // updateRotation is set.
  agent_.setYaw(transform().eulerAngles().y);
  return attached_;
}

void NavMeshAgent::Start() { attach(); }

bool NavMeshAgent::Warp(Vector3 p) {
  if (!attach()) return false;
  bool ok = agent_.warp(p);
  if (ok) transform().setPosition(agent_.position());
  return ok;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  if (!attach()) return false;
  applySettings();
  return agent_.setDestination(target);
}

void NavMeshAgent::Update() {
  if (!attached_) return;
  // Copied again each frame, so fields changed during play count from the next step.
  applySettings();
  agent_.update(Time::deltaTime());
  transform().setPosition(agent_.position());
  if (updateRotation) transform().setRotation(agent_.rotation());
}

}  // namespace eng
