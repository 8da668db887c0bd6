/*
 * Loads pose entries from scene data and swaps the renderer's mesh to match the animator. Awake()
 * has to see the renderer's own mesh before LateUpdate() first replaces it, since that mesh is the
 * fallback when none is named. The animator and renderer are looked up again on each use, so a
 * changed reference takes effect by the next frame.
 */
#include "engine/render/AnimatorMeshPose.h"

#include "engine/core/GameObject.h"

namespace eng {

Status FieldCodec<PoseMesh>::read(const nlohmann::json& j, PoseMesh& out, LoadContext& ctx) {
  if (!j.is_object()) return ctx.fail("expected {\"parameter\": name, \"mesh\": name}, got " + detail::describeJson(j));
  for (auto& [key, value] : j.items())
    if (key != "parameter" && key != "mesh") return ctx.fail("unknown pose key \"" + key + "\"");
  // Filled locally and moved out at the end, so a failed read leaves `out` untouched.
  PoseMesh pose;
  for (auto [key, field] : {std::pair{"parameter", &pose.parameter}, std::pair{"mesh", &pose.mesh}}) {
    if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty())
      return ctx.fail(std::string("a pose needs a non-empty \"") + key + "\" string");
    *field = j[key].get<std::string>();
  }
  out = std::move(pose);
  return {};
}

Animator* AnimatorMeshPose::findAnimator() const {
  if (Animator* a = animator.get()) return a;
  return gameObject().getComponentInParent<Animator>();
}

MeshRenderer* AnimatorMeshPose::findRenderer() const {
  if (MeshRenderer* r = renderer.get()) return r;
  return gameObject().getComponent<MeshRenderer>();
}

void AnimatorMeshPose::Awake() {
  if (MeshRenderer* r = findRenderer()) restMesh_ = r->mesh;
}

// The result refers to a string inside this component, so it is good only while `poses`,
// `fallback` and restMesh_ stay unchanged. If a parameter is listed twice, the first entry wins.
const std::string& AnimatorMeshPose::chosenMesh() const {
  const std::string& rest = fallback.empty() ? restMesh_ : fallback;
  const Animator* a = findAnimator();
  if (!a) return rest;
  const std::string_view raised = a->raisedParameter();
  if (raised.empty()) return rest;
  for (const PoseMesh& p : poses)
    if (p.parameter == raised) return p.mesh;
  return rest;
}

void AnimatorMeshPose::LateUpdate() {
  MeshRenderer* r = findRenderer();
  if (!r) return;
  const std::string& mesh = chosenMesh();
  if (r->mesh != mesh) r->mesh = mesh;
}

}  // namespace eng
