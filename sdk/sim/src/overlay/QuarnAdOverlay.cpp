/*
 * Builds a hidden set of UI objects once, in Awake, and from then on LateUpdate matches them to
 * what the simulated SDKs report. The sync methods look the SDKs up anew each frame, show or hide
 * the boxes and write only the fields that changed; the one thing they remember is the last
 * countdown second. Control goes the other way in closeEarly and pressDialog, which pass a tap to
 * the SDK and hide the panel at once. publishBottomCover has to follow the sync methods because it
 * measures the boxes they placed.
 */
#include "ads/overlay/QuarnAdOverlay.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

#include "ads/controller/AdsIds.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/MenuNavigator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WantsPointer.h"
#include "engine/platform/ScreenInfo.h"
#include "sdk/android/AndroidBridge.h"
#include "sdk/dialogs/SimulatedAlertDialog.h"
#include "sdk/direct/DirectAdSdk.h"
#include "sdk/mediation/SimulatedMediationSdk.h"
#include "sdk/review/ReviewService.h"

using sdk::mediation::AdFormat;
using sdk::mediation::SimulatedMediationSdk;

namespace {

// Density-independent sizes of the overlay's own widgets.
constexpr float kTitleSize = 40;
constexpr float kKindSize = 20;
constexpr float kCountdownSize = 26;
constexpr float kCloseSize = 56;  // the close control's square
constexpr float kCloseMargin = 16;
// An upper limit: syncViews makes the label smaller on a low box.
constexpr float kViewLabelSize = 18;

const eng::Color kFullscreenBackground{0.07f, 0.08f, 0.1f, 1};
const eng::Color kViewBackground{0.92f, 0.92f, 0.9f, 1};
const eng::Color kViewInk{0.15f, 0.15f, 0.18f, 1};
const eng::Color kCloseBackground{0.3f, 0.32f, 0.36f, 1};
const eng::Color kDialogShade{0, 0, 0, 0.45f};
const eng::Color kDialogBackground{0.97f, 0.97f, 0.97f, 1};
const eng::Color kDialogButton{0.85f, 0.87f, 0.9f, 1};

// The game's one UI style (docs/style.md): buttons on the rounded face, boxes on the rounded
// panel, both Sliced so their corners keep their size.
eng::ui::Image* styled(eng::GameObject* o, const char* sprite, eng::Color color) {
  auto* img = o->addComponent<eng::ui::Image>();
  img->sprite = sprite;
  img->type = eng::ui::ImageType::Sliced;
  img->color = color;
  return img;
}
constexpr float kDialogWidth = 300;   // density-independent units
constexpr float kDialogHeight = 180;
constexpr float kDialogTextSize = 16;
constexpr int kDialogMaxButtons = 3;  // a native alert has at most three
const char* kPermissionTitle = "Allow Tiptoe to send you notifications?";
const char* kReviewTitle = "Enjoying Tiptoe?";

// The callers use the result unchecked, which holds because child() gives every object made here a
// RectTransform.
eng::ui::RectTransform* rectOf(eng::GameObject* o) { return o->getComponent<eng::ui::RectTransform>(); }

eng::GameObject* child(eng::World& w, eng::GameObject* parent, const char* name) {
  auto* o = w.createObject(name, parent);
  o->addComponent<eng::ui::RectTransform>();
  return o;
}

// A label filling its parent, centred, that lets taps through to what is under it. The
// overlay stands in for screens the ad SDK and the phone draw, in their own words: its texts
// are not the game's and are not looked up in the game's catalogues. Only an alert's texts,
// which the game hands over, are (syncDialog).
eng::ui::Text* label(eng::World& w, eng::GameObject* parent, const char* name, const char* text, eng::Color ink) {
  auto* o = child(w, parent, name);
  rectOf(o)->stretch();
  auto* t = o->addComponent<eng::ui::Text>();
  t->text = text;
  t->localize = false;
  t->color = ink;
  t->alignment = eng::ui::TextAlignment::MiddleCenter;
  t->richText = false;
  t->raycastTarget = false;
  return t;
}

// A band across the panel between two heights (fractions of the panel, from the bottom).
eng::ui::Text* band(eng::World& w, eng::GameObject* parent, const char* name, float from, float to, const char* text) {
  eng::ui::Text* t = label(w, parent, name, text, eng::Color::white());
  auto* r = rectOf(&t->gameObject());
  // Replaces the full stretch that label() set. With a zero sizeDelta the text fills exactly the
  // space between the anchors: 0.55 to 0.7 of a panel 2000 pixels high is 1100 to 1400.
  r->anchorMin = {0, from};
  r->anchorMax = {1, to};
  r->sizeDelta = {0, 0};
  r->anchoredPosition = {0, 0};
  return t;
}

const char* kindName(AdFormat f) {
  switch (f) {
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded";
    case AdFormat::AppOpen: return "App Open";
    default: return "";
  }
}

// Rounds to the nearest whole pixel but never below 1, so a small density cannot produce a size of
// zero: 20 at density 2.75 gives 55, 20 at 0.01 gives 1.
int pixels(float dp, float density) { return std::max(1, static_cast<int>(std::lround(dp * density))); }

// Keeps a frame in which nothing changed from writing to the UI at all. Exact comparison is enough
// for the floats, since the same inputs give the same result each frame.
template <class T>
void setIfChanged(T& field, const T& value) {
  if (!(field == value)) field = value;
}

}  // namespace

void QuarnAdOverlay::Bind(eng::TypeBuilder<QuarnAdOverlay>& t) {
  t.field("sortOrder", &QuarnAdOverlay::sortOrder, "sort order of the overlay's canvas, above the game's");
}

eng::ui::Rect QuarnAdOverlay::toScreenPixels(float x, float y, float width, float height, float density,
                                             float screenHeight) {
  // The SDK counts y downwards and the UI upwards, so the box's lower edge, y + height, is what
  // gets subtracted. A 320 x 50 banner at y 750, with density 2 on a screen 1600 high, becomes y
  // 1600 - 1600 = 0, width 640, height 100.
  return {x * density, screenHeight - (y + height) * density, width * density, height * density};
}

// These accessors give null until build has run, which on a duplicate never happens.
eng::GameObject* QuarnAdOverlay::fullscreenPanel() const { return fullscreen_.get(); }
eng::ui::Button* QuarnAdOverlay::closeButton() const { return close_.get(); }
eng::ui::Text* QuarnAdOverlay::countdownText() const { return countdown_.get(); }
eng::GameObject* QuarnAdOverlay::bannerPanel() const { return banner_.get(); }
eng::GameObject* QuarnAdOverlay::mrecPanel() const { return mrec_.get(); }
eng::GameObject* QuarnAdOverlay::dialogPanel() const { return dialog_.get(); }
std::vector<eng::ui::Button*> QuarnAdOverlay::dialogButtons() const {
  std::vector<eng::ui::Button*> out;
  // Looks at each button's own flag and not at the shade's, so the flags of the last dialog remain
  // after it closes; ask dialogPanel first whether one is open.
  for (const auto& b : dialogButtons_)
    if (auto* button = b.get(); button && button->gameObject().activeSelf()) out.push_back(button);
  return out;
}

namespace {

// The world's overlay: the first one created there.
struct OverlaySlot final : eng::WorldService {
  // Kept in a world service and not in a static, so each world has its own overlay.
  eng::Ref<QuarnAdOverlay> overlay;
};

}  // namespace

QuarnAdOverlay* QuarnAdOverlay::instanceIn(const eng::World& world) {
  const auto* slot = world.service<OverlaySlot>();
  return slot ? slot->overlay.get() : nullptr;
}

void QuarnAdOverlay::Awake() {
  auto* slot = world().service<OverlaySlot>();
  if (!slot) slot = &world().addService(std::make_unique<OverlaySlot>());
  // A slot whose overlay is gone reads as null, so a new overlay can take it over.
  if (auto* live = slot->overlay.get(); live && live != this) {
    // Makes LateUpdate return early if it still runs before the object is gone. build is skipped,
    // so a duplicate has no canvas or boxes.
    duplicate_ = true;
    world().destroy(&gameObject());
    return;
  }
  slot->overlay = eng::Ref<QuarnAdOverlay>(this);
  build();
}

void QuarnAdOverlay::OnDestroy() {
  auto* slot = world().service<OverlaySlot>();
  // A duplicate stops here; going on would empty the live overlay's slot and wipe the covers it
  // published.
  if (!slot || slot->overlay.get() != this) return;
  slot->overlay.reset();
  // No banner of ours is left on screen; the UI service may be gone already at world teardown.
  if (auto* ui = world().service<eng::ui::UiSystem>()) {
    ui->setBottomCover(0);
    ui->setCovers({});
  }
}

void QuarnAdOverlay::publishBottomCover() {
  const eng::ui::Screen& screen = eng::ui::UiSystem::of(world()).screen();
  const float bottom = screen.safeRect().y;
  float cover = 0;
  std::vector<eng::ui::Rect> boxes;
  auto take = [&](eng::GameObject* o) {
    // Hidden boxes keep their last rectangle, so they must not be counted.
    if (!o || !o->activeSelf()) return;
    const eng::ui::Rect r = rectOf(o)->screenRect();
    boxes.push_back(r);
    // Only a banner along the bottom edge: a box higher up (the corner MREC) leaves the
    // bottom controls free, and a view over half the screen is no banner.
    if (r.y > bottom + 1 || r.height * 2 > static_cast<float>(screen.height)) return;
    // Takes the box's top edge and not its height, so the gap below a banner raised to the safe
    // area counts too: y 40 with height 100 gives 140. The highest of several wins.
    cover = std::max(cover, r.y + r.height);
  };
  // Taking the boxes in the same order each frame lets an unchanged list compare equal below. The
  // full-screen panel and the dialog are left out.
  take(banner_.get());
  take(mrec_.get());
  for (const auto& d : direct_) take(d.get());
  // Sent every frame, also as 0, which is how the game gets the space back when the last banner
  // goes.
  eng::ui::UiSystem::of(world()).setBottomCover(cover);
  // Unchanged most frames: keep the list as it is.
  if (eng::ui::UiSystem::of(world()).covers() != boxes) eng::ui::UiSystem::of(world()).setCovers(std::move(boxes));
}

// Runs once, from Awake of the live overlay. The panels are left inactive for the sync methods to
// switch on, and the order of creation decides what draws over what.
void QuarnAdOverlay::build() {
  eng::World& w = world();
  auto* canvasObject = child(w, &gameObject(), "Canvas");
  canvas_ = eng::Ref<eng::GameObject>(canvasObject);
  auto* canvas = canvasObject->addComponent<eng::ui::Canvas>();
  canvas->scaleMode = eng::ui::CanvasScaleMode::ConstantPixelSize;  // canvas units are screen pixels
  // Read only here, so a change to sortOrder after Awake does not reach the canvas.
  canvas->sortOrder = sortOrder;
  // A gamepad reaches the close of an ad and the buttons of a system dialog.
  canvasObject->addComponent<eng::ui::MenuNavigator>()->panelsOnly = true;

  // Views first, so a full-screen ad covers them.
  auto view = [&](const char* name, eng::Ref<eng::ui::Text>& labelRef) {
    auto* o = child(w, canvasObject, name);
    auto* r = rectOf(o);
    // With anchors and pivot in the lower-left corner, the result of toScreenPixels can be used
    // directly as anchoredPosition and sizeDelta.
    r->anchorMin = r->anchorMax = r->pivot = {0, 0};
    o->addComponent<eng::ui::Image>()->color = kViewBackground;  // catches taps, as an ad view does
    labelRef = eng::Ref<eng::ui::Text>(label(w, o, "Label", "Test Ad", kViewInk));
    o->setActive(false);
    return eng::Ref<eng::GameObject>(o);
  };
  banner_ = view("Banner", bannerLabel_);
  mrec_ = view("MRec", mrecLabel_);

  auto* panel = child(w, canvasObject, "Fullscreen");
  rectOf(panel)->stretch();
  panel->addComponent<eng::ui::Image>()->color = kFullscreenBackground;  // the game takes no taps under an ad
  title_ = eng::Ref<eng::ui::Text>(band(w, panel, "Title", 0.55f, 0.7f, "Test Ad"));
  kind_ = eng::Ref<eng::ui::Text>(band(w, panel, "Kind", 0.47f, 0.55f, ""));
  countdown_ = eng::Ref<eng::ui::Text>(band(w, panel, "Countdown", 0.35f, 0.45f, ""));

  auto* closeObject = child(w, panel, "Close");
  auto* cr = rectOf(closeObject);
  // Pinned to the panel's top-right corner, which is why syncFullscreen uses negative margins to
  // move it inwards.
  cr->anchorMin = cr->anchorMax = cr->pivot = {1, 1};
  styled(closeObject, "ui/button", kCloseBackground);
  auto* button = closeObject->addComponent<eng::ui::Button>();
  // The listeners hold a Ref and not a bare this, so a click that arrives after the overlay is
  // gone finds null and does nothing.
  eng::Ref<QuarnAdOverlay> self(this);
  button->onClick.addListener([self] {
    if (auto* o = self.get()) o->closeEarly();
  });
  // Has to be set before WantsPointer takes it over below.
  close_ = eng::Ref<eng::ui::Button>(button);
  // The ad covers play: it takes the mouse from look, and Escape or back presses its close.
  panel->addComponent<eng::ui::WantsPointer>()->close = close_;
  closeLabel_ = eng::Ref<eng::ui::Text>(label(w, closeObject, "Label", "X", eng::Color::white()));
  panel->setActive(false);
  fullscreen_ = eng::Ref<eng::GameObject>(panel);

  // The system dialog: a shade over the whole screen (taps stop there) and a box in its middle.
  auto* shade = child(w, canvasObject, "Dialog");
  rectOf(shade)->stretch();
  shade->addComponent<eng::ui::Image>()->color = kDialogShade;
  shade->addComponent<eng::ui::WantsPointer>();  // a system dialog answers only its buttons
  // Must stay the shade's first child: syncDialog finds the box as child 0 when it sets the size.
  auto* box = child(w, shade, "Box");
  auto* br = rectOf(box);
  br->anchorMin = br->anchorMax = br->pivot = {0.5f, 0.5f};
  styled(box, "ui/panel", kDialogBackground);
  dialogTitle_ = eng::Ref<eng::ui::Text>(label(w, box, "Title", "", kViewInk));
  dialogMessage_ = eng::Ref<eng::ui::Text>(label(w, box, "Message", "", kViewInk));
  // The title takes 72 to 95 percent of the box's height and the message 35 to 72; syncDialog puts
  // the buttons between 6 and 28, so the three do not overlap.
  for (auto [t, from, to] : {std::tuple{dialogTitle_.get(), 0.72f, 0.95f}, {dialogMessage_.get(), 0.35f, 0.72f}}) {
    auto* r = rectOf(&t->gameObject());
    r->anchorMin = {0.05f, from};
    r->anchorMax = {0.95f, to};
    r->sizeDelta = {0, 0};
  }
  for (int i = 0; i < kDialogMaxButtons; ++i) {
    auto* o = child(w, box, "Button");
    styled(o, "ui/button", kDialogButton);
    auto* b = o->addComponent<eng::ui::Button>();
    // i is captured by value and is the index of the choice handed to the SDK, so it must match
    // the button's place in dialogButtons_.
    b->onClick.addListener([self, i] {
      if (auto* ov = self.get()) ov->pressDialog(i);
    });
    dialogButtons_.emplace_back(b);
    // Parallel to dialogButtons_: the same index gives a button and its label.
    dialogLabels_.emplace_back(label(w, o, "Label", "", kViewInk));
  }
  shade->setActive(false);
  dialog_ = eng::Ref<eng::GameObject>(shade);
}

void QuarnAdOverlay::LateUpdate() {
  if (duplicate_) return;
  SimulatedMediationSdk* sim = SimulatedMediationSdk::find(world());
  const eng::ui::Screen& screen = eng::ui::UiSystem::of(world()).screen();
  // The mediation SDK's frames are scaled by its own density, with the screen's as the fallback.
  // The dialogs do not belong to that SDK and use the screen's density throughout.
  const float density = sim ? sim->screenDensity() : screen.density;
  syncViews(sim, density, static_cast<float>(screen.height));
  syncDirect(static_cast<float>(screen.height));
  syncFullscreen(sim, density);
  publishBottomCover();
  syncDialog(screen.density);
}

void QuarnAdOverlay::syncDialog(float density) {
  eng::GameObject* shade = dialog_.get();
  if (!shade) return;
  std::string title, message;
  std::vector<std::string> buttons;
  bool gamesWords = false;  // an alert the game raised, in its texts; else the phone's own dialog
  auto* alerts = sdk::dialogs::SimulatedAlertDialog::find(world());
  auto* android = sdk::android::SimulatedAndroidBridge::find(world());
  // The order of these three tests sets which dialog is in front, and pressDialog repeats it. If
  // the two differed, a tap could answer a dialog other than the one shown.
  if (const eng::AlertRequest* a = alerts ? alerts->top() : nullptr) {
    gamesWords = true;
    title = a->title;
    message = a->message;
    buttons = a->buttons;
  } else if (android && !android->dialogPermission().empty()) {
    title = kPermissionTitle;
    buttons = {"Allow", "Don't allow"};
  } else if (auto* review = sdk::review::SimulatedReviewService::find(world()); review && review->sheetOnScreen()) {
    title = kReviewTitle;
    message = "How would you rate it?";
    buttons = {"Submit", "Not now"};
  }
  // The choices decide whether anything is shown, so an alert without buttons keeps the shade
  // hidden.
  const bool on = !buttons.empty();
  if (shade->activeSelf() != on) shade->setActive(on);
  if (!on) return;
  const int fontSize = pixels(kDialogTextSize, density);
  if (auto* t = dialogTitle_.get()) {
    setIfChanged(t->localize, gamesWords);
    setIfChanged(t->text, title);
    // The title is a quarter larger than the message, in whole pixels: at density 2 the message is
    // 32 and the title 32 + 8 = 40.
    setIfChanged(t->fontSize, fontSize + fontSize / 4);
  }
  if (auto* t = dialogMessage_.get()) {
    setIfChanged(t->localize, gamesWords);
    setIfChanged(t->text, message);
    setIfChanged(t->fontSize, fontSize);
  }
  if (auto* box = shade->transform().childCount() > 0 ? &shade->transform().child(0)->gameObject() : nullptr)
    setIfChanged(rectOf(box)->sizeDelta, eng::Vector2{kDialogWidth * density, kDialogHeight * density});
  // Choices past the third get no button.
  const int n = std::min(static_cast<int>(buttons.size()), kDialogMaxButtons);
  for (int i = 0; i < kDialogMaxButtons; ++i) {
    eng::ui::Button* b = dialogButtons_[static_cast<std::size_t>(i)].get();
    if (!b) continue;
    eng::GameObject& o = b->gameObject();
    // The buttons are reused from dialog to dialog, so those the last one used and this one does
    // not must be switched off.
    if (o.activeSelf() != (i < n)) o.setActive(i < n);
    if (i >= n) continue;
    // Side by side along the box's bottom fifth.
    auto* r = rectOf(&o);
    // The buttons share 0.9 of the width, starting at 0.05, and each is trimmed by 0.01 on both
    // sides. Two buttons span 0.06 to 0.49 and 0.51 to 0.94.
    const float left = 0.05f + 0.9f * static_cast<float>(i) / static_cast<float>(n);
    setIfChanged(r->anchorMin, eng::Vector2{left + 0.01f, 0.06f});
    setIfChanged(r->anchorMax, eng::Vector2{left + 0.9f / static_cast<float>(n) - 0.01f, 0.28f});
    setIfChanged(r->sizeDelta, eng::Vector2{0, 0});
    if (auto* t = dialogLabels_[static_cast<std::size_t>(i)].get()) {
      setIfChanged(t->localize, gamesWords);
      setIfChanged(t->text, buttons[static_cast<std::size_t>(i)]);
      setIfChanged(t->fontSize, fontSize);
    }
  }
}

// Finds the open dialog anew instead of remembering what was drawn. For the permission, index 0 is
// "Allow" and any other refuses; the review sheet closes whichever button was pressed.
void QuarnAdOverlay::pressDialog(int index) {
  if (auto* alerts = sdk::dialogs::SimulatedAlertDialog::find(world()); alerts && alerts->top()) {
    (void)alerts->press(index);
  } else if (auto* android = sdk::android::SimulatedAndroidBridge::find(world());
             android && !android->dialogPermission().empty()) {
    (void)android->answer(index == 0);
  } else if (auto* review = sdk::review::SimulatedReviewService::find(world()); review && review->sheetOnScreen()) {
    review->closeSheet();
  }
  // Off the screen at once; the next frame shows the next dialog, if any.
  if (auto* shade = dialog_.get()) shade->setActive(false);
}

void QuarnAdOverlay::syncViews(SimulatedMediationSdk* sim, float density, float screenHeight) {
  auto sync = [&](eng::GameObject* panel, eng::ui::Text* text, AdFormat format, const std::string& unit) {
    if (!panel) return;
    // Without an SDK or a unit id, v stays null and the box is hidden. Past the check on showing,
    // sim is therefore known to be set.
    const sdk::mediation::ViewState* v = sim && !unit.empty() ? sim->view(format, unit) : nullptr;
    // All three are needed: a view that was created and shown but has no ad loaded yet draws no
    // box.
    const bool showing = v && v->created && v->visible && v->loaded;
    if (panel->activeSelf() != showing) panel->setActive(showing);
    if (!showing) return;
    const sdk::mediation::LayoutRect f = sim->viewLayout(format, unit);
    const eng::ui::Rect px = toScreenPixels(f.x, f.y, f.width, f.height, density, screenHeight);
    auto* r = rectOf(panel);
    setIfChanged(r->anchoredPosition, eng::Vector2{px.x, px.y});
    setIfChanged(r->sizeDelta, eng::Vector2{px.width, px.height});
    // The label fits a short banner.
    const int fit = std::max(1, static_cast<int>(px.height * 0.6f));
    // The smaller of the usual size and 60 percent of the box's height wins. At density 2 the
    // usual size is 36: a box 100 pixels high allows 60 and keeps 36, one 40 high gets 24.
    if (text) setIfChanged(text->fontSize, std::min(pixels(kViewLabelSize, density), fit));
  };
  // The unit ids are asked for every frame, so a changed id is followed at the next sync.
  sync(banner_.get(), bannerLabel_.get(), AdFormat::Banner, AdsIds::BannerAdUnitId());
  sync(mrec_.get(), mrecLabel_.get(), AdFormat::MRec, AdsIds::MRECBannerAdUnitId());
}

std::vector<eng::GameObject*> QuarnAdOverlay::directPanels() const {
  std::vector<eng::GameObject*> out;
  for (const auto& r : direct_)
    if (auto* o = r.get(); o && o->activeSelf()) out.push_back(o);
  return out;
}

void QuarnAdOverlay::syncDirect(float screenHeight) {
  auto* sim = sdk::direct::SimulatedDirectAdSdk::find(world());
  std::vector<const sdk::direct::DirectViewState*> showing;
  // With no direct SDK the list stays empty, and the loop below then hides every box.
  if (sim)
    for (const auto* v : sim->views())
      if (v->visible && v->loaded) showing.push_back(v);
  eng::GameObject* canvas = canvas_.get();
  // The pool grows to the largest number of views shown at once and does not shrink. A box is not
  // tied to a view: box i stands for whichever view is i-th in the list this frame.
  while (canvas && direct_.size() < showing.size()) {
    // Added after the full-screen panel, so they draw over it; a full-screen ad hides them.
    auto* o = child(world(), canvas, "Direct");
    auto* r = rectOf(o);
    r->anchorMin = r->anchorMax = r->pivot = {0, 0};
    o->addComponent<eng::ui::Image>()->color = kViewBackground;
    label(world(), o, "Label", "Test Ad", kViewInk);
    direct_.push_back(eng::Ref<eng::GameObject>(o));
  }
  // A world without ScreenInfo gets the density of a default ScreenState.
  const eng::ScreenState screen = world().service<eng::ScreenInfo>() ? world().service<eng::ScreenInfo>()->state()
                                                                     : eng::ScreenState{};
  const bool covered = fullscreen_.get() && fullscreen_.get()->activeSelf();
  for (std::size_t i = 0; i < direct_.size(); ++i) {
    eng::GameObject* o = direct_[i].get();
    if (!o) continue;
    const bool on = i < showing.size() && !covered;
    if (o->activeSelf() != on) o->setActive(on);
    if (!on) continue;
    // Reached only with i inside showing, which is filled only when sim exists, so neither needs
    // another check.
    const auto f = sim->frameOf(*showing[i]);
    const eng::ui::Rect px = toScreenPixels(f.x, f.y, f.width, f.height, screen.density, screenHeight);
    auto* r = rectOf(o);
    setIfChanged(r->anchoredPosition, eng::Vector2{px.x, px.y});
    setIfChanged(r->sizeDelta, eng::Vector2{px.width, px.height});
  }
}

void QuarnAdOverlay::syncFullscreen(SimulatedMediationSdk* sim, float density) {
  eng::GameObject* panel = fullscreen_.get();
  if (!panel) return;
  const bool showing = sim && sim->fullscreenOnScreen();
  if (panel->activeSelf() != showing) panel->setActive(showing);
  if (!showing) {
    // Back to -1 so that the first second of the next ad counts as a change and its countdown text
    // is written, even if the number is the one the last ad ended on.
    secondsShown_ = -1;
    return;
  }
  const AdFormat format = sim->fullscreenFormat();
  const double elapsed = world().time().realtimeSinceStartup - sim->fullscreenShownAt();
  // Stops at zero for the frames in which the time has run out but the SDK still has the ad on
  // screen.
  const double left = std::max(0.0, sim->behaviour(format).adDuration - elapsed);
  // Rounds up, so 0 appears only when the whole time has passed: a 5 second ad that has run for
  // 0.8 has 4.2 left and shows 5.
  const int seconds = static_cast<int>(std::ceil(left));

  if (auto* t = kind_.get()) {
    std::string kind = kindName(format);
    // A placement is appended to the kind, so one called Shop reads "Rewarded - Shop".
    if (!sim->fullscreenPlacement().empty()) kind += " - " + sim->fullscreenPlacement();
    setIfChanged(t->text, kind);
    setIfChanged(t->fontSize, pixels(kKindSize, density));
  }
  // The text is built only when the whole second changes. A rewarded ad counts down to its reward,
  // the others to their end.
  if (auto* t = countdown_.get(); t && seconds != secondsShown_) {
    const std::string n = std::to_string(seconds);
    t->text = format == AdFormat::Rewarded ? "Reward in " + n + " s" : "Ends in " + n + " s";
  }
  // Stored after the comparison above, which needs the previous value, and also when the text
  // object is missing, so secondsLeft stays right.
  secondsShown_ = seconds;
  if (auto* t = countdown_.get()) setIfChanged(t->fontSize, pixels(kCountdownSize, density));
  if (auto* t = title_.get()) setIfChanged(t->fontSize, pixels(kTitleSize, density));
  if (auto* b = close_.get()) {
    auto* r = rectOf(&b->gameObject());
    // Both sizes become whole pixels: at density 2 the square is 112 and the margin 32.
    const float side = static_cast<float>(pixels(kCloseSize, density));
    const float margin = static_cast<float>(pixels(kCloseMargin, density));
    setIfChanged(r->sizeDelta, eng::Vector2{side, side});
    setIfChanged(r->anchoredPosition, eng::Vector2{-margin, -margin});
  }
  if (auto* t = closeLabel_.get()) setIfChanged(t->fontSize, pixels(kCountdownSize, density));
}

void QuarnAdOverlay::closeEarly() {
  SimulatedMediationSdk* sim = SimulatedMediationSdk::find(world());
  // If the SDK refuses the early close, the panel and the countdown stay as they are.
  if (!sim || !sim->viewerClosesEarly()) return;
  // Off the screen at once: the tap must not land on the ad a second time before the SDK's
  // close reaches the controller.
  if (auto* panel = fullscreen_.get()) panel->setActive(false);
  // Keeps secondsLeft in step with the hidden panel. The next LateUpdate reads the SDK again and
  // would bring both back if the ad were still on screen.
  secondsShown_ = -1;
}
