// AnimatorMeshPose: poses a figure by its Animator's bool parameters. Each frame it gives the
// MeshRenderer the mesh listed for the raised parameter (the most recently raised one still
// up: "Walking" -> "parent_walking"), and the fallback mesh while none is raised or the
// raised one has no pose. Scenes put it next to the figure's MeshRenderer.
#pragma once
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

struct PoseMesh {
  std::string parameter;  // Animator bool parameter
  std::string mesh;       // MeshLibrary name drawn while it is the raised one
};

// Scene data: {"parameter": "Walking", "mesh": "parent_walking"}, both non-empty.
template <>
struct FieldCodec<PoseMesh> {
  static std::string typeName() { return "pose"; }
  static Status read(const nlohmann::json& j, PoseMesh& out, LoadContext& ctx);
  static nlohmann::json write(const PoseMesh& pose) { return {{"parameter", pose.parameter}, {"mesh", pose.mesh}}; }
};

class AnimatorMeshPose final : public Component {
 public:
  Ref<Animator> animator;        // none: the first Animator on this object or above it
  Ref<MeshRenderer> renderer;    // none: the MeshRenderer on this object
  std::vector<PoseMesh> poses;
  std::string fallback;          // empty: the mesh the renderer had when this woke

  // The mesh for the animator's current parameters (the fallback without an animator).
  const std::string& chosenMesh() const;

  static void Bind(TypeBuilder<AnimatorMeshPose>& t) {
    t.field("animator", &AnimatorMeshPose::animator, "animator whose raised parameter picks the pose")
        .field("renderer", &AnimatorMeshPose::renderer, "mesh renderer to pose")
        .field("poses", &AnimatorMeshPose::poses, "mesh per parameter")
        .field("fallback", &AnimatorMeshPose::fallback, "mesh while no listed parameter is raised");
  }
  void Awake() override;
  // After Update, so a parameter gameplay raised this frame shows in this frame's picture.
  void LateUpdate() override;

 private:
  Animator* findAnimator() const;
  MeshRenderer* findRenderer() const;
  std::string restMesh_;  // the renderer's mesh at Awake
};

}  // namespace eng
