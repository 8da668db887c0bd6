/*
 * Drives a star-rating dialog that holds the game's time scale at 0 while it is open. A star click
 * stores its position in index_, lights the stars and enables the rate button, which Start had
 * disabled. Both buttons end in laterBtnClicked, which restores time and destroys the object.
 */
#include "ads/rateus/NativeAndroidRateDialogListener.h"

#include <charconv>

#include "ads/constants/AdConstants.h"
#include "ads/controller/AdController.h"
#include "ads/rateus/InappReviewManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/locale/Localisation.h"

namespace {

// The title is "Enjoying " and the product name. It is drawn translated as one entry, so the
// text it always is stands here whole, for the catalogues.
constexpr std::string_view kTitle = eng::locale::tr("Enjoying Tiptoe");
// "Enjoying " is 9 characters, so everything from index 9 must equal kProductName; changing one
// without the other stops the build.
static_assert(kTitle.substr(0, 9) == "Enjoying " && kTitle.substr(9) == NativeAndroidRateDialogListener::kProductName);

}  // namespace

void NativeAndroidRateDialogListener::Bind(eng::TypeBuilder<NativeAndroidRateDialogListener>& t) {
  t.field("passiveStar", &NativeAndroidRateDialogListener::passiveStar, "sprite of an unlit star")
      .field("activeStar", &NativeAndroidRateDialogListener::activeStar, "sprite of a lit star")
      .field("title", &NativeAndroidRateDialogListener::title, "the dialog's title line")
      .field("stars", &NativeAndroidRateDialogListener::stars, "the star buttons' images, in order")
      .field("finalPanel", &NativeAndroidRateDialogListener::finalPanel, "shown for four or five stars")
      .field("rateButton", &NativeAndroidRateDialogListener::rateButton, "rate in the store")
      .field("exitButton", &NativeAndroidRateDialogListener::exitButton, "later")
      .method("starClickedAt", &NativeAndroidRateDialogListener::starClickedAt, "a star, 0-based")
      .method("rateInStoreClicked", &NativeAndroidRateDialogListener::rateInStoreClicked, "rate in the store")
      .method("laterBtnClicked", &NativeAndroidRateDialogListener::laterBtnClicked, "later: closes the dialog");
}

void NativeAndroidRateDialogListener::Start() {
  eng::Time::setTimeScale(0);
  frozen_ = true;
  if (auto* b = rateButton.get()) b->interactable = false;
  if (auto* t = title.get()) t->text = std::string(kTitle);
}

void NativeAndroidRateDialogListener::OnDestroy() {
  // Covers a dialog destroyed without a button press. After laterBtnClicked frozen_ is false, so a
  // time scale set since then is left alone.
  if (frozen_) eng::Time::setTimeScale(1);
}

void NativeAndroidRateDialogListener::starsClicked(eng::GameObject* star) {
  const std::string name = star ? star->name() : std::string();
  int position = -1;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), position);
  // The whole name must be a number: "3" gives 3, "3a" leaves a character unread, an empty name or
  // null star fails to parse, and "-1" parses but is refused as negative.
  if (error != std::errc() || end != name.data() + name.size() || position < 0) {
    eng::Log::warning("NativeAndroidRateDialogListener: star object '" + name + "' is not named by its position");
    return;
  }
  starClickedAt(position);
}

void NativeAndroidRateDialogListener::starClickedAt(int position) {
  if (position < 0) return;
  index_ = position;
  // Positions are 0-based and the clicked star counts: position 2 lights 0, 1 and 2, three stars.
  // A later, lower click turns the upper ones off again.
  for (int i = 0; i < static_cast<int>(stars.size()); ++i)
    if (auto* img = stars[static_cast<std::size_t>(i)].get()) img->sprite = i <= index_ ? activeStar : passiveStar;
  if (auto* b = rateButton.get()) b->interactable = true;
  if (index_ >= 3)
    if (auto* p = finalPanel.get()) p->setActive(true);
}

void NativeAndroidRateDialogListener::rateInStoreClicked() {
  // Position 3 is the fourth star. With fewer stars the button just closes the dialog, without the
  // review menu or the rated mark.
  if (index_ >= 3) {
    AdConstants::IsAdWasShowing = true;
    if (auto* controller = AdController::instance.get())
      if (auto* review = controller->iapInstance.get()) review->showRateMenu();
    AdConstants::userHasRatedApp();
  }
  laterBtnClicked();
}

void NativeAndroidRateDialogListener::laterBtnClicked() {
  eng::Time::setTimeScale(1);
  frozen_ = false;
  world().destroy(&gameObject());
}
