/*
 * Turns danger into three HUD signs: an eye for the parents, a ring for a barking dog, and a black
 * fade with a line of text after a catch. Awake links this object to the world's catch report,
 * Start collects the parents and dogs, and LateUpdate then polls them and the hub's isCleaning
 * flag. A report merely stores who made the catch; the fade and line begin when updateCatch sees
 * isCleaning turn on, so the report has to arrive before that.
 */
#include "game/hud/AlertHud.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/adversaries/Dog.h"
#include "game/adversaries/Parent.h"
#include "game/core/Data.h"
#include "game/core/WorldState.h"
#include "game/hub/GameManager.h"

namespace Tamsel {

namespace {

const std::string kHidden = "hidden", kHalf = "half", kOpen = "open", kChase = "chase";
// The eye's white while a parent only sees the child, and while one pursues.
constexpr eng::Color kEyeOpen{1, 1, 1, 0.9f};
constexpr eng::Color kEyeChase{1, 0.15f, 0.1f, 1};
// Half-open while a parent comes to look for a noise: the eye squeezed to this height.
constexpr eng::Color kEyeHalf{1, 0.85f, 0.4f, 0.9f};
// A factor on the image's current height, not an absolute size. It must stay non-zero, because
// updateEye divides by it to undo the squeeze.
constexpr float kHalfHeight = 0.45f;

// Attack counts as pursuit too, so a parent going from Chasing to Attack keeps the eye red and
// does not set off the sting again.
bool pursuing(const Parent& p) { return p.currentState == States::Chasing || p.currentState == States::Attack; }

// Accepts null, so unset scene references need no check at the call. It compares the object's own
// flag, not its state in the hierarchy, so a hidden ancestor does not cause a write every frame.
void show(eng::Component* c, bool on) {
  if (c && c->gameObject().activeSelf() != on) c->gameObject().setActive(on);
}

}  // namespace

void AlertHud::Bind(eng::TypeBuilder<AlertHud>& t) {
  t.field("eye", &AlertHud::eye, "the eye's image: hidden, open (seen), red (pursued)")
      .field("dogRing", &AlertHud::dogRing, "shown while the dog counts down")
      .field("dogRingFill", &AlertHud::dogRingFill, "filled radial image: the dog's countdown gone")
      .field("catchFade", &AlertHud::catchFade, "full-screen black faded out after a catch")
      .field("catchLine", &AlertHud::catchLine, "who caught the child")
      .field("source", &AlertHud::source, "plays the sting; null: its own")
      .field("sting", &AlertHud::sting, "played when a parent sets off after the child")
      .field("fadeSeconds", &AlertHud::fadeSeconds, "real seconds from black to the scene after a catch")
      .range(0.1, 10)
      .field("lineSeconds", &AlertHud::lineSeconds, "real seconds the catch line stays")
      .range(0.1, 10)
      .readOnly("eyeState", &AlertHud::eyeState_, "hidden, half, open or chase")
      .readOnly("ringFill", &AlertHud::ringFill_, "part of the dog's countdown gone, 0..1")
      .readOnly("ringShown", &AlertHud::ringShown_, "the ring is on screen")
      .readOnly("shownLine", &AlertHud::shownLine_, "the catch line on screen; empty when none");
}

void AlertHud::Caught(Catcher who) {
  if (eng::World* w = eng::World::current()) CatchReport::Caught(*w, who);
}

void AlertHud::Awake() {
  // Held by reference so that the test below sees what registration left in the slot. Just the HUD
  // that holds the slot takes over the catch report.
  eng::Ref<AlertHud>& slot = WorldState<eng::Ref<AlertHud>>::of(world());
  RegisterSceneSingleton(slot, this);
  if (slot.get() == this)
    WorldState<CatchReport>::of(world()).caught = [self = eng::Ref<AlertHud>(this)](Catcher who) {
      // The callback holds a Ref instead of a bare this, and does nothing once that Ref yields
      // null.
      if (AlertHud* hud = self.get()) hud->catcher_ = who;
    };
  if (!source) source = getComponent<eng::AudioSource>();
}

void AlertHud::Start() {
  std::vector<Parent*> parents;
  world().findObjectsOfType(parents, true);
  // The lists are filled once, here; a parent or dog created later is not watched.
  for (Parent* p : parents) parents_.emplace_back(p);
  std::vector<Dog*> dogs;
  world().findObjectsOfType(dogs, true);
  for (Dog* d : dogs) dogs_.emplace_back(d);
  show(eye.get(), false);
  if (eng::GameObject* ring = dogRing.get()) ring->setActive(false);
  show(catchFade.get(), false);
}

void AlertHud::LateUpdate() {
  updateEye();
  updateRing();
  updateCatch();
}

// Merges all active parents into one sign, the strongest winning: pursued, then seen, then
// looking. If one parent sees the child while another chases, the eye is red.
void AlertHud::updateEye() {
  bool seen = false, pursued = false, looking = false;
  for (const auto& ref : parents_) {
    const Parent* p = ref.get();
    if (!p || !p->gameObject().activeInHierarchy()) continue;
    seen = seen || p->detectKid;
    pursued = pursued || pursuing(*p);
    looking = looking || p->comingToLook();
  }
  // Plays on the change from no pursuer to at least one, so a second parent joining a chase adds
  // no sting. pursued_ is updated even with sound off, so switching sound on in mid-chase stays
  // quiet.
  if (pursued && !pursued_ && sting && Data::GetData_Int(Data::FileSound) == 1)
    if (eng::AudioSource* s = source.get()) s->playOneShot(sting);
  pursued_ = pursued;
  const bool half = looking && !pursued && !seen;
  // Set before the image is checked, so the read-only eyeState is right even in a scene without an
  // eye image.
  eyeState_ = pursued ? kChase : seen ? kOpen : half ? kHalf : kHidden;
  eng::ui::Image* e = eye.get();
  if (!e) return;
  show(e, pursued || seen || half);
  e->color = pursued ? kEyeChase : half ? kEyeHalf : kEyeOpen;
  // Only a house with ears ever squeezes the eye; the scale is left alone otherwise.
  if (half != halfShown_) {
    // Remembering the squeeze makes it happen once per change. A height of 2 becomes 0.9 and
    // returns to 2; without the flag it would shrink further on every frame.
    halfShown_ = half;
    eng::Transform& t = e->transform();
    const eng::Vector3 s = t.localScale();
    t.setLocalScale({s.x, half ? s.y * kHalfHeight : s.y / kHalfHeight, s.z});
  }
}

void AlertHud::updateRing() {
  const GameManager* gm = GameManager::instacne.get();
  float gone = 0;
  bool counting = false;
  for (const auto& ref : dogs_) {
    const Dog* d = ref.get();
    if (!d || !d->barkingAtChild()) continue;
    counting = true;
    // The dog closest to catching drives the ring. With 3 of 4 seconds left one dog gives 0.25,
    // with 1 of 4 left another gives 0.75, and the ring shows 0.75.
    gone = std::max(gone, 1 - d->countdown() / d->catchSeconds());
  }
  // The countdown that fired stands at 0 until the punishment resets it; the ring goes with
  // the catch.
  counting = counting && !(gm && gm->isCleaning);
  ringShown_ = counting;
  ringFill_ = counting ? std::clamp(gone, 0.0f, 1.0f) : 0;
  if (eng::GameObject* ring = dogRing.get(); ring && ring->activeSelf() != counting) ring->setActive(counting);
  if (eng::ui::Image* fill = dogRingFill.get()) fill->setFillAmount(ringFill_);
}

void AlertHud::updateCatch() {
  const GameManager* gm = GameManager::instacne.get();
  const bool cleaning = gm && gm->isCleaning;
  const double now = eng::Time::unscaledTime();
  if (cleaning && !wasCleaning_) {
    // Unscaled time keeps the fade and the line running while game time is paused or slowed.
    caughtAt_ = now;
    shownLine_ = catcher_ == Catcher::Dog ? DogCaught : catcher_ == Catcher::Mother ? MumCaught : DadCaught;
    // Back to the default, so a later catch that nobody reports is shown as the father's.
    catcher_ = Catcher::Father;
  }
  wasCleaning_ = cleaning;
  // A negative caughtAt_ means no catch is on show, and the widgets are left alone.
  if (caughtAt_ < 0) return;
  const auto since = static_cast<float>(now - caughtAt_);
  // The longer of the two times ends the show. With a fade of 2 s and a line of 4 s, the black is
  // gone at 2 s and the text at 4 s. This last pass must still reach the code below, which hides
  // both widgets; later frames return early.
  if (since >= std::max(fadeSeconds, lineSeconds)) {
    caughtAt_ = -1;
    shownLine_.clear();
  } else if (since >= lineSeconds) {
    shownLine_.clear();
  }
  if (eng::ui::Image* fade = catchFade.get()) {
    // Needs a non-zero fadeSeconds; Bind declares its range from 0.1.
    const float a = 1 - std::clamp(since / fadeSeconds, 0.0f, 1.0f);
    show(fade, caughtAt_ >= 0);
    fade->color = {0, 0, 0, caughtAt_ >= 0 ? a : 0};
  }
  if (eng::ui::Text* line = catchLine.get()) {
    if (line->text != shownLine_) line->text = shownLine_;
    show(line, !shownLine_.empty());
  }
}

}  // namespace Tamsel
