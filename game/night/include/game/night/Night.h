// Night: the dark house of the modes that list it (`modes`). When the house starts in one of
// them, the sun and the lamps in `lampsOff` go out, the ambient falls to `ambientColor`, the
// floors' baked light to `bakedLightScale` (the lamps still on then light the floors in real
// time), and the objects in `nightOnly` (the mother, the torch button) come into the house.
// The child carries a torch, a spot light switched by its button or the `torchKey`.
//
// A parent sees only `darkViewDistance` in the dark, but `torchViewDistance` while the child's
// torch is lit: the cone and the walls still decide, as by day (Parent::DetectPlayer asks
// SightRadius). Outside its modes, or with no Night in the scene, nothing changes.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/GameMode.h"
#include "engine/math/Color.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"

namespace Tamsel {

class Night : public eng::Component {
 public:
  static inline eng::Ref<Night> instance;

  std::vector<GameMode> modes;         // the game modes played at night
  float darkViewDistance = 1.6f;       // metres a parent sees in the dark
  float torchViewDistance = 4.5f;      // metres a parent sees a child whose torch is lit
  eng::Color ambientColor{0.05f, 0.06f, 0.1f, 1};  // the night's light from all around
  eng::Color backgroundColor{0.01f, 0.01f, 0.03f, 1};
  float bakedLightScale = 0.15f;       // what is left of the floors' baked light
  eng::Ref<eng::Light> sun;            // goes out
  std::vector<eng::Ref<eng::Light>> lampsOff;  // go out; the other lamps stay on
  std::vector<eng::Ref<eng::GameObject>> nightOnly;  // switched on at night only
  eng::Ref<eng::Light> torch;          // the child's spot light, off at first
  eng::Ref<eng::ui::Button> torchButton;

  // This house is dark: the house's mode (the hub's, at start) is one of `modes`.
  bool dark() const { return dark_; }
  bool torchLit() const;
  // Switches the torch on or off (the button's and the key's action).
  void ToggleTorch();

  // The sight radius of a parent whose daylight radius is `viewDistance`.
  static float SightRadius(float viewDistance);

  void Awake() override;
  void Start() override;

  static void Bind(eng::TypeBuilder<Night>& t);

 private:
  void fallDark();
  bool dark_ = false;
};

}  // namespace Tamsel
