/*
 * Fills a TypeRegistry with the engine's components, pairing each C++ type with the name it is
 * registered under and a short description. One function makes all the calls in sequence, so their
 * order is the registration order. Where a type is registered as derived, a second template
 * argument names its base, and that base has already been added by an earlier line. The other
 * lines pass the type alone.
 */
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/gfx/RenderEnvironment.h"
#include "engine/navigation/NavMeshComponents.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/AnimatorMeshPose.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/Room.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/PlayableDirector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/OnScreenControls.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace eng {

// Every engine component type, registered once per process. Each module adds its own
// line; bases come before the types derived from them.
void registerEngineTypes(TypeRegistry& r) {
  // The name is a string of its own, so renaming the C++ class leaves the registered name
  // unchanged.
  r.add<Animator>("Animator", "named bool parameters and state clips");
  r.add<AudioSource>("AudioSource", "plays clips through the world's AudioService");
  r.add<Outline>("Outline", "outline highlight while enabled");
  r.add<Room>("Room", "a box of space for culling what the camera cannot see");
  r.add<SpriteRenderer>("SpriteRenderer", "tinted flat picture");
  r.add<MeshRenderer>("MeshRenderer", "mesh with a material");
  r.add<AnimatorMeshPose>("AnimatorMeshPose", "poses a figure's mesh by its animator's raised parameter");
  r.add<Camera>("Camera", "perspective view from the transform");
  r.add<Light>("Light", "directional or point light");
  // The namespace is left out of the registered name here and on the ui lines: ui::Button becomes
  // plain Button.
  r.add<gfx::RenderEnvironment>("RenderEnvironment", "ambient light and background colour");
  r.add<ParticleSystem>("ParticleSystem", "effect that plays for a duration or loops");
  r.add<PlayableDirector>("PlayableDirector", "timeline player in game time");
  // Five lines below name Collider as their base, so it has to stay above them.
  r.add<Collider>("Collider", "base of the collision shapes");
  r.add<BoxCollider, Collider>("BoxCollider", "box shape");
  r.add<SphereCollider, Collider>("SphereCollider", "sphere shape");
  r.add<CapsuleCollider, Collider>("CapsuleCollider", "upright capsule shape");
  r.add<MeshCollider, Collider>("MeshCollider", "static triangle mesh");
  // A Collider because it describes itself as a capsule shape; it also turns on trigger tracking.
  r.add<CharacterController, Collider>("CharacterController", "kinematic capsule that slides and reports triggers");
  // Registered without a base: its Update looks up a CharacterController and, without one, moves
  // only horizontally.
  r.add<FirstPersonController>("FirstPersonController", "walk, sprint and look from the player's input");
  r.add<NavMeshSurface>("NavMeshSurface", "the scene's navigation mesh, baked or built at load");
  r.add<NavMeshAgent>("NavMeshAgent", "walks its object along navigation paths");
  // Must precede Button, Toggle, Slider and InputField, which pass it as their base.
  r.add<ui::Selectable>("Selectable", "base of the input widgets");
  r.add<ui::Button, ui::Selectable>("Button", "clickable widget");
  r.add<ui::Toggle, ui::Selectable>("Toggle", "on/off widget");
  r.add<ui::Slider, ui::Selectable>("Slider", "value between min and max");
  r.add<ui::InputField, ui::Selectable>("InputField", "editable text");
  r.add<ui::RectTransform>("RectTransform", "widget rect laid out on its canvas");
  r.add<ui::Canvas>("Canvas", "root of a UI tree: screen scaling, sort order, world-space flag");
  r.add<ui::SafeArea>("SafeArea", "fits its rect to the screen's safe area");
  // Base for Image and Text only; Button and the other input widgets name Selectable instead.
  r.add<ui::Graphic>("Graphic", "base of the drawn widgets");
  r.add<ui::Image, ui::Graphic>("Image", "sprite, tint and fill");
  r.add<ui::Text, ui::Graphic>("Text", "label with rich-text markup");
  r.add<ui::MoveStick>("MoveStick", "on-screen stick that sets the move axis");
  r.add<ui::LookPad>("LookPad", "on-screen area that turns the view");
}

}  // namespace eng
