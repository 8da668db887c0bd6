// Image: a sprite drawn in its RectTransform, optionally filled only in part (cool-down
// rings, stamina bars). The renderer draws it; gameplay sets the colour and the fill.
#pragma once
#include "engine/core/FieldCodec.h"
#include <string>

#include "engine/math/Mathf.h"
#include "engine/ui/Graphic.h"

namespace eng::ui {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

class Image : public Graphic {
 public:
  // Sprite by name in the sprite atlas; empty draws a flat colour.
  std::string sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;

  // Part shown when type is Filled, 0..1 (stored clamped).
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float f) { fillAmount_ = mathf::clamp01(f); }

  void Awake() override { fillAmount_ = mathf::clamp01(fillAmount_); }

  static void Bind(TypeBuilder<Image>& t) {
    t.field("sprite", &Image::sprite, "sprite name; empty for a flat colour")
        .field("type", &Image::type, "0 simple, 1 sliced, 2 filled")
        .field("fillMethod", &Image::fillMethod, "0 horizontal, 1 vertical, 2 radial")
        .field("fillAmount", &Image::fillAmount_, "part shown when filled, 0..1 (clamped)")
        .method("SetFillAmount", &Image::setFillAmount);
  }

 private:
  float fillAmount_ = 1;
};

}  // namespace eng::ui

// The names scene data and the dump use (the numbers are read too).
template <>
struct eng::EnumNames<eng::ui::ImageType> {
  static constexpr EnumName<eng::ui::ImageType> values[] = {
      {eng::ui::ImageType::Simple, "Simple"},
      {eng::ui::ImageType::Sliced, "Sliced"},
      {eng::ui::ImageType::Filled, "Filled"}};
};

template <>
struct eng::EnumNames<eng::ui::FillMethod> {
  static constexpr EnumName<eng::ui::FillMethod> values[] = {
      {eng::ui::FillMethod::Horizontal, "Horizontal"},
      {eng::ui::FillMethod::Vertical, "Vertical"},
      {eng::ui::FillMethod::Radial360, "Radial360"}};
};
