// PlayerManager: the player's aim and zones. Every physics step one ray runs from the camera
// straight ahead; the interactable it hits is remembered and told it is aimed at. The action
// button performs the remembered object's action. Trigger volumes the player stands in are
// forwarded to their zone (ITrigger). Also switches the study (book) mode.
#pragma once
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsService.h"
#include "engine/render/Camera.h"
#include "game/interaction/Contracts.h"

namespace Tamsel {

class GameManager;

class PlayerManager : public eng::Component {
 public:
  eng::Ref<GameManager> GM;
  eng::Ref<eng::Animator> book;
  eng::AudioClipRef bookOpen, bookClose;  // nothing plays them
  eng::Ref<eng::Camera> playerCamera;
  int layerMask = -1;  // layers the aiming ray can hit
  float range = 20;    // metres
  bool Interacting = false;
  bool isStudying = false;

  // Where the ray last hit an interactable, world metres.
  eng::Vector3 hitPoint() const { return hitPoint_; }
  // The ray rests on an interactable this step (hitPoint() is where), not on a wall or floor.
  bool aimsAtInteractable() const { return aimsAtInteractable_; }
  // The remembered interactable, or nullptr.
  CheckInteraction* remembered() const;

  // Fills the hub's player links (game/hub/HubLinks.h).
  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerStay(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

  // Bound to the action button.
  void DoAction();
  void StudyFunc(bool _status);

  static void Bind(eng::TypeBuilder<PlayerManager>& t);

 private:
  std::optional<eng::PhysicsHit> hit_;
  eng::Ref<eng::Component> checkInteraction_;  // the component that implements CheckInteraction
  eng::Vector3 hitPoint_;
  bool aimsAtInteractable_ = false;
};

}  // namespace Tamsel
