// AlertHud: what the HUD shows and plays when the child is in danger, on top of the rules and
// without touching their timing (it only reads the parents, the dogs and the hub after each
// frame's steps):
//   - an eye: hidden while no parent sees the child, open while a parent's sight test passes,
//     red while a parent pursues (chasing or attacking, seen or alerted), half-open (squeezed,
//     amber) while a parent who heard a noise comes to look;
//   - a ring that fills with the dog's countdown while the child is in a hungry dog's zone;
//   - a short sting when a parent sets off after the child;
//   - at a catch, the screen coming back from black at the cleaning point with a line that
//     says who caught the child (tr("Dad caught you!"), tr("The dog gave you away!")); the punishment's
//     own message comes with it as before.
// A component of the HUD; the parents and dogs are those of the loaded scenes when it starts.
// Whoever starts a punishment says so first with Caught(), so the line names the right one.
#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/adversaries/CatchReport.h"
#include "game/core/Singletons.h"
#include "game/core/Translate.h"

namespace Tamsel {

class Parent;
class Dog;

class AlertHud : public eng::Component {
 public:
  using Catcher = Tamsel::Catcher;
  static inline const std::string DadCaught = tr("Dad caught you!");
  static inline const std::string MumCaught = tr("Mum caught you!");
  static inline const std::string DogCaught = tr("The dog gave you away!");

  eng::Ref<eng::ui::Image> eye;        // the eye's white; shown open, tinted red in a chase
  eng::Ref<eng::GameObject> dogRing;   // shown while the dog counts down (the ring's track)
  eng::Ref<eng::ui::Image> dogRingFill;  // a filled, radial image: the part of the 10 s gone
  eng::Ref<eng::ui::Image> catchFade;  // full-screen black, faded out after a catch
  eng::Ref<eng::ui::Text> catchLine;   // who caught the child, on the black
  eng::Ref<eng::AudioSource> source;   // plays the sting; unset: the object's own
  eng::AudioClipRef sting;             // a parent sets off after the child
  float fadeSeconds = 1.5f;            // real seconds from black to the scene after a catch
  float lineSeconds = 2.5f;            // real seconds the line stays

  // The next punishment was started by `who` (call just before GameManager::Punishment);
  // the current world's CatchReport::Caught.
  static void Caught(Catcher who);

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

  // What the eye shows now: "hidden", "half", "open" or "chase".
  const std::string& eyeState() const { return eyeState_; }
  // 0..1 of the dog's countdown gone; 0 while the ring is hidden.
  float ringFill() const { return ringFill_; }
  // The catch line on screen; empty when none.
  const std::string& shownLine() const { return shownLine_; }

  static void Bind(eng::TypeBuilder<AlertHud>& t);

 private:
  void updateEye();
  void updateRing();
  void updateCatch();

  std::vector<eng::Ref<Parent>> parents_;
  std::vector<eng::Ref<Dog>> dogs_;
  bool pursued_ = false;        // a parent pursued after the last frame
  bool halfShown_ = false;      // the eye is squeezed half-open
  bool wasCleaning_ = false;
  Catcher catcher_ = Catcher::Father;
  double caughtAt_ = -1;        // unscaled seconds of the last catch; < 0: none yet
  // Read-only mirrors for the debug dump and the driver.
  std::string eyeState_ = "hidden";
  float ringFill_ = 0;
  bool ringShown_ = false;
  std::string shownLine_;
};

}  // namespace Tamsel
