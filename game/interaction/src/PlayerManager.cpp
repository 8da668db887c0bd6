/*
 * Finds what the player aims at and acts on it. FixedUpdate casts the ray and keeps the
 * interactable it hits in checkInteraction_, which DoAction later uses up; the next physics step
 * finds the object again if it is still in view. Both ask IUseGate, because a task can close an
 * object between the aim and the button press. Trigger callbacks go straight to the zone's
 * ITrigger.
 */
#include "game/interaction/PlayerManager.h"

#include "engine/core/GameObject.h"
#include "engine/player/FirstPersonController.h"
#include "engine/tween/TweenService.h"
#include "game/core/Data.h"
#include "game/core/Tweens.h"
#include "game/core/WorldState.h"
#include "game/hub/GameManager.h"
#include "game/hub/HubLinks.h"
#include "game/hub/UI_Manager.h"

namespace Tamsel {

void PlayerManager::Awake() {
  HubLinks& links = WorldState<HubLinks>::of(world());
  // Both links look the player up through the hub they are given and capture nothing, so they hold
  // no pointer to this component.
  links.placePlayer = [](GameManager& hub, const eng::Transform& at) {
    if (PlayerManager* p = hub.player.get()) Data::SpawnFunc(&p->gameObject(), &at);
  };
  links.playerAction = [](GameManager& hub) {
    if (PlayerManager* p = hub.player.get()) p->DoAction();
  };
}

void PlayerManager::Bind(eng::TypeBuilder<PlayerManager>& t) {
  t.field("GM", &PlayerManager::GM, "the hub; found by the start routine when unset")
      .field("book", &PlayerManager::book, "the book's animator in study mode")
      .field("bookOpen", &PlayerManager::bookOpen, "clip for the book opening (nothing plays it)")
      .field("bookClose", &PlayerManager::bookClose, "clip for the book closing (nothing plays it)")
      .field("playerCamera", &PlayerManager::playerCamera, "the camera the aiming ray starts from")
      .field("layerMask", &PlayerManager::layerMask, "layers the ray can hit")
      .field("range", &PlayerManager::range, "metres")
      .field("Interacting", &PlayerManager::Interacting, "the player is interacting with an object")
      .field("isStudying", &PlayerManager::isStudying, "the child is studying at the desk")
      .method("DoAction", &PlayerManager::DoAction)
      .method("StudyFunc", &PlayerManager::StudyFunc);
}

CheckInteraction* PlayerManager::remembered() const {
  // The Ref stores a plain Component, so the interface is recovered by a cast; an empty Ref gives
  // nullptr.
  return dynamic_cast<CheckInteraction*>(checkInteraction_.get());
}

void PlayerManager::FixedUpdate() {
  // The hub's speed boost reaches the movement controller here, before this frame's move.
  if (GameManager* gm = GameManager::instacne.get())
    if (auto* fpc = gameObject().getComponent<eng::FirstPersonController>()) fpc->boosted = gm->isBoost;
  eng::Camera* cam = playerCamera.get();
  if (!cam) return;
  // The default mask of -1 becomes 0xFFFFFFFF when cast to unsigned, so every layer bit is set.
  hit_ = eng::Physics::Raycast(cam->position(), cam->forward(), range, static_cast<std::uint32_t>(layerMask));
  // Cleared before the branches, so a closed gate, a plain wall and a miss all leave it false.
  aimsAtInteractable_ = false;
  if (hit_ && hit_->collider) {
    auto* found = hit_->collider->gameObject().getComponent<CheckInteraction>();
    if (found && !IUseGate::allows(hit_->collider->gameObject())) {
      // Used only at its own task: aimed at now, it is furniture.
      if (auto* ci = remembered()) ci->Interact(false);
      // Forgetting the object also leaves DoAction nothing to perform.
      checkInteraction_ = nullptr;
      Interacting = false;
      return;
    }
    // A wall or floor has no CheckInteraction: the earlier object and hitPoint_ then stay as they
    // were, and aimsAtInteractable_ tells the two cases apart.
    if (found) {
      hitPoint_ = hit_->point;
      aimsAtInteractable_ = true;
      checkInteraction_ = eng::Ref<eng::Component>(dynamic_cast<eng::Component*>(found));
    }
    if (auto* ci = remembered()) ci->Interact(true);
    Interacting = true;
    return;
  }
  if (auto* ci = remembered()) {
    ci->Interact(false);
    checkInteraction_ = nullptr;
    Interacting = false;
  }
}

void PlayerManager::OnTriggerStay(eng::Collider& other) {
  if (auto* t = other.gameObject().getComponent<ITrigger>()) t->Enter_Trigger();
}

void PlayerManager::OnTriggerExit(eng::Collider& other) {
  if (auto* t = other.gameObject().getComponent<ITrigger>()) t->Exit_Trigger();
}

void PlayerManager::DoAction() {
  if (auto* ci = remembered()) {
    eng::Component* target = checkInteraction_.get();
    // Cleared before the action runs, so a second press before the next physics step performs
    // nothing. The target pointer is taken first because the gate check still needs it.
    checkInteraction_ = nullptr;
    // The task may have moved on since the aim last looked.
    if (IUseGate::allows(target->gameObject())) ci->PerformTask();
  }
  // The crosshair is reset even when nothing was remembered or the gate was closed.
  GameManager* gm = GM ? GM.get() : GameManager::instacne.get();
  if (gm)
    if (auto* ui = gm->UI.get()) ui->HandleCrossHair(false);
}

// The flag changes even without a book. On closing, the shrink waits 1 s and takes 0.5 s, so
// BookOpen is cleared while the book is still at its size and the book is gone after 1.5 s.
void PlayerManager::StudyFunc(bool _status) {
  isStudying = _status;
  if (eng::Animator* b = book.get()) {
    auto& tw = Tweens(world());
    if (_status) tw.scaleLocal(b->gameObject(), 1.0f, 1.0f);
    else tw.scaleLocal(b->gameObject(), 0.0f, 0.5f).setDelay(1.0f);
    if (b->getBool("BookOpen") != _status) b->setBool("BookOpen", _status);
  }
}

}  // namespace Tamsel
