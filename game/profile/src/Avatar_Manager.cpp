/*
 * Builds the avatar picker from a template button and keeps the shown picture in step with the
 * stored avatar number. Awake sets the first-run default, shows the stored picture and fills the
 * grid; Start then wires the buttons that open and close the panel. A picture's position in
 * avatarSprites is its grid index and also the number kept in Data, so reordering that list
 * changes which picture a stored choice means.
 */
#include "game/profile/Avatar_Manager.h"

#include <algorithm>

#include "ads/remote/QuarnRemoteConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdsFunctions.h"
#include "game/core/Data.h"
#include "game/profile/Avatar_Btn.h"

namespace Tamsel {

void Avatar_Manager::Bind(eng::TypeBuilder<Avatar_Manager>& t) {
  t.field("avatarBTn", &Avatar_Manager::avatarBTn, "opens the picker; shows the current avatar")
      .field("avatarShow", &Avatar_Manager::avatarShow, "the current avatar picture")
      .field("avatarPanel", &Avatar_Manager::avatarPanel, "the picker panel")
      .field("contentPanel", &Avatar_Manager::contentPanel, "parent of the generated buttons")
      .field("prefebBtn", &Avatar_Manager::prefebBtn, "template button, copied once per picture")
      .field("doneBtn", &Avatar_Manager::doneBtn, "closes the picker; its first child is the ad icon")
      .field("defaultSprites", &Avatar_Manager::defaultSprites, "not used")
      .field("avatarSprites", &Avatar_Manager::avatarSprites, "picture names; the index is the avatar number")
      .field("getOn_Ads", &Avatar_Manager::getOn_Ads, "each choice costs a rewarded ad")
      .field("columns", &Avatar_Manager::columns, "grid columns")
      .field("cellSpacing", &Avatar_Manager::cellSpacing, "canvas units between grid cells")
      .method("HandlePanel", &Avatar_Manager::HandlePanel)
      .method("Init_Wiring", &Avatar_Manager::Init_Wiring);
}

void Avatar_Manager::Awake() {
  // The flag is stored next to the default, so avatar 0 is written on the first run only and later
  // choices survive a restart.
  if (Data::GetData_Int(kOnceKey) == 0) {
    Data::SetData_Int(Data::avatar, 0);
    Data::SetData_Int(kOnceKey, 1);
  }
  if (auto* b = avatarBTn.get()) b->gameObject().setActive(!avatarSprites.empty());
  const int stored = Data::GetData_Int(Data::avatar);
  // A stored number outside the list, such as 8 with 6 pictures, leaves avatarShow as it is.
  if (stored >= 0 && stored < static_cast<int>(avatarSprites.size()))
    if (auto* img = avatarShow.get()) img->sprite = avatarSprites[static_cast<std::size_t>(stored)];
  Init_Avatar_Manager();
}

Avatar_Btn* Avatar_Manager::copyTemplate(int index) {
  auto* templ = prefebBtn.get();
  auto* content = contentPanel.get();
  // Without a template or a content panel each copy fails, avatar_Btns stays empty and Working
  // returns early.
  if (!templ || !content) return nullptr;
  eng::GameObject* copy = eng::instantiate(templ->gameObject(), content, "Avatar" + std::to_string(index));
  copy->setActive(true);
  // Grid cells from the top-left of the content panel, in the template's size.
  if (auto* rt = copy->getComponent<eng::ui::RectTransform>()) {
    // At least one column, since the index is divided by this number below.
    const int cols = std::max(1, columns);
    const eng::Vector2 size = rt->sizeDelta;
    // Anchors and pivot all sit at the top-left corner, so anchoredPosition is the plain offset of
    // the cell's own top-left corner.
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->pivot = {0, 1};
    // With 3 columns, 100 by 100 cells and spacing 12, index 4 falls in column 1, row 1: x is 112
    // + 12 = 124 and y is -124. Rows go down, hence the negative y; the extra spacing is the
    // margin at the edge.
    rt->anchoredPosition = {static_cast<float>(index % cols) * (size.x + cellSpacing) + cellSpacing,
                            -static_cast<float>(index / cols) * (size.y + cellSpacing) - cellSpacing};
  }
  return copy->getComponent<Avatar_Btn>();
}

void Avatar_Manager::Init_Avatar_Manager() {
  if (avatarSprites.empty()) return;
  if (auto* content = contentPanel.get()) {
    auto& tr = content->transform();
    // Clears an earlier grid; a panel with fewer than two children is left alone. Counting down
    // keeps the remaining child numbers valid even if a child leaves the list at once.
    if (tr.childCount() >= 2)
      for (int i = tr.childCount() - 1; i >= 0; --i) world().destroy(&tr.child(i)->gameObject());
  }
  avatar_Btns.clear();
  for (int i = 0; i < static_cast<int>(avatarSprites.size()); ++i)
    if (Avatar_Btn* b = copyTemplate(i)) avatar_Btns.emplace_back(b);
  const int stored = Data::GetData_Int(Data::avatar);
  for (int i = 0; i < static_cast<int>(avatar_Btns.size()); ++i) {
    Avatar_Btn* b = avatar_Btns[static_cast<std::size_t>(i)].get();
    if (!b) continue;
    b->avatar_Manager = eng::Ref<Avatar_Manager>(this);
    if (auto* img = b->avatarImage.get()) img->sprite = avatarSprites[static_cast<std::size_t>(i)];
    b->index = i;
    b->getOn_Ads = getOn_Ads;
    // The chosen avatar shows its frame and no ad marker, the same rule Working applies after a
    // tap.
    if (auto* ad = b->ads_Image.get()) ad->setActive(i != stored && getOn_Ads);
    if (auto* sel = b->selectedAvatar.get()) sel->setActive(i == stored);
    b->Init();
  }
}

void Avatar_Manager::Init_Wiring() {
  Data::ButtonFunc(avatarBTn.get(), [this] { HandlePanel(true); });
  Data::ButtonFunc(doneBtn.get(), [this] {
    HandlePanel(false);
    if (QuarnRemoteConfig::Inter_Avatar)
      if (auto* f = AdsFunctions::instance.get()) f->ShowAd("Inter_Avatar");
  });
  // The ad icon is found by position, so another first child under doneBtn would be handled as the
  // icon.
  if (auto* d = doneBtn.get(); d && d->transform().childCount() > 0)
    Data::Rc_CheckAd(&d->transform().child(0)->gameObject(), QuarnRemoteConfig::Inter_Avatar, "Inter_Avatar");
}

void Avatar_Manager::HandlePanel(bool _status) {
  if (auto* p = avatarPanel.get()) p->setActive(_status);
  // The native ad follows the panel, so whatever closes the picker through here, done or a choice,
  // also hides the ad.
  if (_status) AdsFunctions::Native("Avatar_mrec");
  else AdsFunctions::HideNative();
}

}  // namespace Tamsel
