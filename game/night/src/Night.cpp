/*
 * Darkens a house at its start when the current mode is a night mode, and tells parents how far
 * they can see in it. Awake registers the instance that the static SightRadius reads; Start
 * settles dark_ and, for a dark house, has fallDark change the lights, the render environment and
 * the night objects. From then on dark_ gates the torch as well as the sight radius, so by day
 * neither has an effect.
 */
#include "game/night/Night.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/gfx/RenderEnvironment.h"
#include "game/core/Data.h"
#include "game/core/Singletons.h"
#include "game/hub/GameManager.h"

namespace Tamsel {

void Night::Bind(eng::TypeBuilder<Night>& t) {
  t.field("modes", &Night::modes, "the game modes played at night")
      .field("darkViewDistance", &Night::darkViewDistance, "metres a parent sees in the dark")
      .range(0, 50)
      .field("torchViewDistance", &Night::torchViewDistance, "metres a parent sees a child whose torch is lit")
      .range(0, 50)
      .field("ambientColor", &Night::ambientColor, "the night's ambient light")
      .range(0, 1)
      .field("backgroundColor", &Night::backgroundColor, "the night sky behind the windows")
      .range(0, 1)
      .field("bakedLightScale", &Night::bakedLightScale, "what is left of the floors' baked light")
      .range(0, 1)
      .field("sun", &Night::sun, "the light that goes out at night")
      .field("lampsOff", &Night::lampsOff, "lamps that are off at night")
      .field("nightOnly", &Night::nightOnly, "objects that are in the house only at night")
      .field("torch", &Night::torch, "the child's torch, a spot light")
      .field("torchButton", &Night::torchButton, "switches the torch")
      .readOnly("dark", &Night::dark_, "this house is played at night")
      .method("ToggleTorch", &Night::ToggleTorch, "switch the torch on or off");
}

void Night::Awake() { RegisterSceneSingleton(instance, this); }

void Night::Start() {
  const GameMode mode = GameManager::CurrentMode();
  // A disabled component counts as day even in a listed mode, and an empty modes list makes no
  // house dark.
  dark_ = isActiveAndEnabled() && std::find(modes.begin(), modes.end(), mode) != modes.end();
  // Done before the check for darkness, so the torch also starts off by day, when ToggleTorch
  // would not switch it.
  if (eng::Light* t = torch.get()) t->setEnabled(false);
  if (!dark_) return;
  fallDark();
  eng::Ref<Night> self(this);
  Data::ButtonFunc(torchButton.get(), [self] {
    if (Night* n = self.get()) n->ToggleTorch();
  });
}

void Night::fallDark() {
  // The sun and the listed lamps go out before the scan for lit lights below, so that scan changes
  // only the lamps that stay on.
  if (eng::Light* s = sun.get()) s->setEnabled(false);
  for (const auto& ref : lampsOff)
    if (eng::Light* l = ref.get()) l->setEnabled(false);
  // The lamps still on light the floors as they are now: their baked share fades with the rest.
  std::vector<eng::Light*> lights;
  world().findObjectsOfType(lights);
  for (eng::Light* l : lights)
    if (l->lit() && l->baked) l->baked = false;
  // The night's colours and baked light scale go into an environment component added to this
  // object, and only in a dark house.
  auto* env = gameObject().addComponent<eng::gfx::RenderEnvironment>();
  env->ambientColor = ambientColor;
  env->ambientIntensity = 1;
  env->backgroundColor = backgroundColor;
  env->bakedLightScale = bakedLightScale;
  for (const auto& ref : nightOnly)
    if (eng::GameObject* o = ref.get()) o->setActive(true);
}

bool Night::torchLit() const {
  const eng::Light* t = torch.get();
  // The torch's own state is not enough: by day this is false even if the light is lit.
  return dark_ && t && t->lit();
}

void Night::ToggleTorch() {
  if (!dark_) return;
  if (eng::Light* t = torch.get()) t->setEnabled(!t->enabled());
}

float Night::SightRadius(float viewDistance) {
  const Night* n = instance.get();
  if (!n || !n->dark_) return viewDistance;
  // The night distance replaces the daylight radius and does not scale it: with the default
  // fields, a parent who sees 10 metres by day gets 1.6 in the dark and 4.5 while the torch is
  // lit.
  return n->torchLit() ? n->torchViewDistance : n->darkViewDistance;
}

}  // namespace Tamsel
