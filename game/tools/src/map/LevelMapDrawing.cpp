// drawLevelPlan: the plan fitted into the picture's left part, north up, and a legend of the
// kinds of thing it shows on the right.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/gfx/PixelCanvas.h"
#include "game/map/LevelMap.h"

namespace Tamsel {

namespace {

using eng::Vector2;
using eng::gfx::PixelCanvas;
using eng::gfx::Rgba;

constexpr Rgba kBackground{196, 202, 212, 255};  // outside the house
constexpr Rgba kLegendGround{28, 31, 37, 255};
constexpr Rgba kFloor{233, 228, 216, 255};
constexpr Rgba kWall{40, 40, 44, 255};
constexpr Rgba kFurniture{168, 148, 120, 255};
constexpr Rgba kItem{216, 164, 64, 255};
constexpr Rgba kRoomEdge{90, 110, 140, 255};
constexpr Rgba kText{20, 22, 26, 255};
constexpr Rgba kLegendText{230, 232, 236, 255};
constexpr Rgba kTask{224, 48, 32, 255};
constexpr Rgba kSpawn{30, 170, 60, 255};
constexpr Rgba kCleaning{150, 80, 200, 255};
constexpr Rgba kDirt{120, 84, 40, 255};
constexpr Rgba kFather{30, 80, 180, 255};
constexpr Rgba kMother{200, 48, 140, 255};
constexpr Rgba kWalker{90, 90, 90, 255};
// Pale fills that tell neighbouring rooms apart.
constexpr std::array<Rgba, 6> kRoomFills{{{246, 236, 214, 255},
                                          {222, 236, 246, 255},
                                          {226, 244, 224, 255},
                                          {246, 226, 230, 255},
                                          {236, 230, 248, 255},
                                          {244, 244, 218, 255}}};

struct ZoneStyle {
  ZoneKind kind;
  Rgba colour;
  const char* label;
};
// The order here is also the order in the legend. Other has to stay last, because styleOf falls
// back to the last entry.
constexpr std::array<ZoneStyle, 9> kZones{{{ZoneKind::Hint, {224, 176, 0, 255}, "hint spot"},
                                           {ZoneKind::SpeedUp, {240, 120, 0, 255}, "speed-up spot"},
                                           {ZoneKind::Mop, {150, 80, 200, 255}, "mop zone"},
                                           {ZoneKind::StudyDesk, {48, 96, 224, 255}, "study desk"},
                                           {ZoneKind::Window, {0, 160, 160, 255}, "window"},
                                           {ZoneKind::Exit, {32, 160, 64, 255}, "exit"},
                                           {ZoneKind::DogZone, {200, 40, 40, 255}, "dog's zone"},
                                           {ZoneKind::TaskZone, {208, 64, 160, 255}, "task zone"},
                                           {ZoneKind::Other, {120, 120, 120, 255}, "other zone"}}};

const ZoneStyle& styleOf(ZoneKind k) {
  for (const auto& s : kZones)
    if (s.kind == k) return s;
  return kZones.back();
}

Rgba withAlpha(Rgba c, std::uint8_t a) { return {c.r, c.g, c.b, a}; }

// The name test matches the text readLevelPlan writes for a parent who is not the father; other
// walkers carry their object's name and usually end up grey.
Rgba walkerColour(const PlanWalker& w) {
  if (w.father) return kFather;
  if (w.name == "Mother") return kMother;
  return kWalker;
}

// Maps plan metres to picture pixels with one scale for both axes, so shapes keep their
// proportions.
struct Frame {
  Vector2 origin;  // pixel of the plan's (min.x, max.y) corner
  float scale = 1;  // pixels per metre
  float top = 0;    // plan's max.y
  float left = 0;   // plan's min.x
  // y is flipped because pixels count downwards while north is up. With left -1, top 6, scale 50
  // and origin (10, 10), the point (0, 5) lands on (60, 60).
  Vector2 px(Vector2 v) const { return {origin.x + (v.x - left) * scale, origin.y + (top - v.y) * scale}; }
  std::vector<Vector2> px(const std::vector<Vector2>& poly) const {
    std::vector<Vector2> out;
    for (Vector2 v : poly) out.push_back(px(v));
    return out;
  }
};

// Text centred on `at`, on a pale backing so it reads over walls and lines.
void label(PixelCanvas& c, const eng::gfx::FontAtlas& font, Vector2 at, const std::string& s, float size, bool bold) {
  const float w = PixelCanvas::textWidth(font, s, size, bold);
  // The text starts half its width left of `at` and a little below it, so that the letters rather
  // than their base line sit on the point. The backing is measured from this same origin.
  const Vector2 origin{at.x - w * 0.5f, at.y + size * 0.35f};
  c.fillRect({origin.x - 3, origin.y - size * 0.85f}, {origin.x + w + 3, origin.y + size * 0.3f}, {255, 255, 255, 190});
  c.text(font, origin, s, size, kText, bold);
}

// A metre count for the scale bar: 1, 2 or 5 times a power of ten, about a sixth of the plan's width.
float niceLength(float metres) {
  // The power of ten at or below the length; the lower limit keeps log10 away from zero. For 2.3 m
  // it is 1 and the result is 2 m; for 13 m it is 10 and the result is 10 m.
  const float p = std::pow(10.0f, std::floor(std::log10(std::max(metres, 1e-3f))));
  for (float m : {5.0f, 2.0f, 1.0f})
    if (m * p <= metres) return m * p;
  // Reached for lengths under the 1 mm limit, where no multiple fits.
  return p;
}

}  // namespace

eng::gfx::PixelImage drawLevelPlan(const LevelPlan& plan, int width, int height, const eng::gfx::FontAtlas& font,
                                   const std::string& title) {
  eng::gfx::PixelImage image(width, height);
  PixelCanvas c(image);
  c.clear(kBackground);
  // The base size that text, marks and line widths are derived from, so the picture scales as a
  // whole: a shorter side of 450 pixels gives 10, and from 900 pixels on it stays at 20.
  const float fs = std::clamp(static_cast<float>(std::min(width, height)) / 45.0f, 8.0f, 20.0f);
  // About a quarter of the width, but tied to the text size so that entries have room: at 1200 by
  // 900 it is 312 pixels, within the limits of 180 and 320.
  const float legendW = std::clamp(static_cast<float>(width) * 0.26f, fs * 9, fs * 16);
  const float pad = fs;

  // The plan's frame: fitted into what the legend leaves, centred, one metre of margin.
  const Vector2 lo = plan.min - Vector2{1, 1}, hi = plan.max + Vector2{1, 1};
  // At least one pixel, so that a picture narrower than the legend still gets a positive scale.
  const float areaW = std::max(1.0f, static_cast<float>(width) - legendW - 2 * pad);
  const float areaH = std::max(1.0f, static_cast<float>(height) - 2 * pad);
  const float spanX = std::max(hi.x - lo.x, 1e-3f), spanY = std::max(hi.y - lo.y, 1e-3f);
  Frame f;
  // The tighter direction decides. At 1200 by 900 the area is 848 by 860; a span of 14 by 10 m
  // allows 60.6 or 86 pixels per metre, so 60.6 is used and the height left over is split evenly
  // above and below.
  f.scale = std::min(areaW / spanX, areaH / spanY);
  f.left = lo.x;
  f.top = hi.y;
  f.origin = {pad + (areaW - spanX * f.scale) * 0.5f, pad + (areaH - spanY * f.scale) * 0.5f};
  const float line = std::max(1.5f, fs * 0.15f);

  // Later fills cover earlier ones, so the order runs from the ground up: floors, rooms, zone
  // tints, furniture, walls, items.
  for (const auto& s : plan.floors) c.fillPolygon(f.px(s.outline), kFloor);
  // The colours repeat after six rooms: the seventh has the first one's fill.
  for (std::size_t i = 0; i < plan.rooms.size(); ++i) c.fillPolygon(f.px(plan.rooms[i].shape.outline), kRoomFills[i % kRoomFills.size()]);
  // A second pass, so that the fill of a neighbouring room cannot cover an edge already drawn.
  for (const auto& r : plan.rooms) c.strokePolygon(f.px(r.shape.outline), line, kRoomEdge, fs * 0.5f);
  for (const auto& z : plan.zones) c.fillPolygon(f.px(z.shape.outline), withAlpha(styleOf(z.kind).colour, 60));
  for (const auto& s : plan.furniture) c.fillPolygon(f.px(s.outline), kFurniture);
  for (const auto& s : plan.walls) c.fillPolygon(f.px(s.outline), kWall);
  for (const auto& s : plan.items) c.fillPolygon(f.px(s.outline), kItem);
  // Zone outlines come after the solid shapes, so a zone hidden under furniture or a wall can
  // still be seen.
  for (const auto& z : plan.zones) c.strokePolygon(f.px(z.shape.outline), line * 1.3f, styleOf(z.kind).colour);

  for (Vector2 d : plan.dirtySpots) c.disc(f.px(d), fs * 0.3f, kDirt);
  for (const auto& w : plan.walkers) {
    const Rgba col = walkerColour(w);
    // With exactly two waypoints the way back is not drawn: it would lie on the first line and,
    // being translucent, darken it.
    const auto pts = f.px(w.waypoints);
    // The patrol is a loop: the last waypoint leads back to the first.
    if (pts.size() > 1)
      for (std::size_t i = 0; i < pts.size(); ++i)
        if (i + 1 < pts.size() || pts.size() > 2) c.line(pts[i], pts[(i + 1) % pts.size()], line, withAlpha(col, 200));
    // Points go on top of the lines. The father's first waypoint is a square with a white middle,
    // which the legend calls his seat; the others are plain dots.
    for (std::size_t i = 0; i < pts.size(); ++i) {
      if (i == 0 && w.father) {
        const float h = fs * 0.45f;
        c.fillRect(pts[i] - Vector2{h, h}, pts[i] + Vector2{h, h}, col);
        c.fillRect(pts[i] - Vector2{h * 0.45f, h * 0.45f}, pts[i] + Vector2{h * 0.45f, h * 0.45f}, {255, 255, 255, 255});
      } else {
        c.disc(pts[i], fs * 0.28f, col);
      }
    }
  }
  // Drawn over the patrols so that a route passing through does not hide it.
  if (plan.spawn) {
    c.disc(f.px(*plan.spawn), fs * 0.5f, kSpawn);
    c.ring(f.px(*plan.spawn), fs * 0.5f, line, {255, 255, 255, 255});
  }
  if (plan.cleaning) {
    c.disc(f.px(*plan.cleaning), fs * 0.5f, kCleaning);
    c.ring(f.px(*plan.cleaning), fs * 0.5f, line, {255, 255, 255, 255});
  }
  // A room's name near its north wall, clear of what usually stands in its middle.
  for (const auto& r : plan.rooms) {
    // Pixel y grows downwards, so the smallest value is the room's north edge.
    float top = INFINITY;
    for (Vector2 v : f.px(r.shape.outline)) top = std::min(top, v.y);
    label(c, font, {f.px({r.centre.x, r.centre.z}).x, top + fs * 1.3f}, roomLabel(r.name), fs, true);
  }
  // Spots of different tasks that would cover one another share one mark: "1,7".
  std::vector<std::pair<Vector2, std::string>> marks;
  // A spot joins the first mark within 1.2 text sizes, 24 pixels at size 20. The mark stays where
  // its first spot was, so the order of the plan's tasks decides its position.
  for (const auto& t : plan.tasks) {
    const Vector2 at = f.px(t.at);
    auto near = std::find_if(marks.begin(), marks.end(), [&](const auto& m) { return (m.first - at).length() < fs * 1.2f; });
    // Before a number is added, the list is searched with commas on both sides: 1 is not found in
    // ",12,", so it is still added there, while a number already listed is not repeated.
    if (near == marks.end()) marks.push_back({at, std::to_string(t.number)});
    else if (("," + near->second + ",").find("," + std::to_string(t.number) + ",") == std::string::npos)
      near->second += "," + std::to_string(t.number);
  }
  for (const auto& [at, n] : marks) {
    const float w = PixelCanvas::textWidth(font, n, fs * 0.8f, true);
    // The disc grows with its text, leaving 3 pixels at each side, so a shared mark with several
    // numbers still fits.
    const float r = std::max(fs * 0.6f, w * 0.5f + 3);
    c.disc(at, r, {255, 255, 255, 255});
    c.ring(at, r, line * 1.3f, kTask);
    c.text(font, {at.x - w * 0.5f, at.y + fs * 0.28f}, n, fs * 0.8f, kTask, true);
  }

  // The scale bar, under the plan's bottom-left corner.
  const float metres = niceLength((hi.x - lo.x) / 6);
  // Half a pad below the plan, but held inside the picture's lower edge.
  const Vector2 bar0{f.origin.x + pad * 0.5f, std::min(static_cast<float>(height) - pad * 0.5f, f.origin.y + spanY * f.scale + pad * 0.5f)};
  const Vector2 bar1 = bar0 + Vector2{metres * f.scale, 0};
  c.line(bar0, bar1, line * 1.5f, kText);
  c.line(bar0 - Vector2{0, fs * 0.3f}, bar0 + Vector2{0, fs * 0.3f}, line, kText);
  c.line(bar1 - Vector2{0, fs * 0.3f}, bar1 + Vector2{0, fs * 0.3f}, line, kText);
  char scaleText[32];
  // %g drops trailing zeros, giving "2 m" or "0.5 m".
  std::snprintf(scaleText, sizeof scaleText, "%g m", static_cast<double>(metres));
  c.text(font, bar1 + Vector2{fs * 0.4f, fs * 0.3f}, scaleText, fs * 0.8f, kText);

  // The legend: only what this plan has.
  const float lx = static_cast<float>(width) - legendW + pad * 0.2f;
  float ly = pad + fs;
  // Painted after the plan, so it covers any label or mark that runs over from the left.
  c.fillRect({static_cast<float>(width) - legendW, 0}, {static_cast<float>(width), static_cast<float>(height)}, kLegendGround);
  c.text(font, {lx, ly}, title, fs * 1.2f, kLegendText, true);
  ly += fs * 1.1f;
  c.text(font, {lx, ly}, "north is up", fs * 0.8f, {170, 175, 185, 255});
  ly += fs * 0.9f;
  const float sw = fs * 1.1f;  // swatch size
  // Adds one row: moves ly down, lets `swatch` paint between the two corners it is handed, then
  // writes the text. Calls must therefore come in the order the rows should appear.
  auto entry = [&](const std::string& text, auto&& swatch) {
    // A rejected entry leaves ly unchanged, so all entries after it are rejected too and the
    // legend has no gaps.
    if (ly + fs > static_cast<float>(height) - pad * 0.5f) return;  // out of room: the rest is left off
    ly += fs * 1.45f;
    const Vector2 s0{lx, ly - fs * 0.85f};
    swatch(s0, s0 + Vector2{sw, sw});
    c.text(font, {lx + sw + fs * 0.6f, ly}, text, fs, kLegendText);
  };
  // Returns the painter that entry calls. The colour is captured by copy because this parameter is
  // gone once the outer lambda returns; the canvas outlives both and is held by reference.
  auto filled = [&](Rgba col) {
    return [&c, col](Vector2 a, Vector2 b) {
      c.fillRect(a, b, col);
      const std::vector<Vector2> box{a, {b.x, a.y}, b, {a.x, b.y}};
      c.strokePolygon(box, 1, {120, 124, 134, 255});  // so dark swatches show on the dark ground
    };
  };
  // The same tint and border strength as the zones on the plan, so the swatch matches what it
  // explains.
  auto outlined = [&](Rgba col) {
    return [&c, col, line](Vector2 a, Vector2 b) {
      c.fillRect(a, b, withAlpha(col, 60));
      const std::vector<Vector2> box{a, {b.x, a.y}, b, {a.x, b.y}};
      c.strokePolygon(box, line * 1.3f, col);
    };
  };
  // Takes its radius from the caller, so a dot can have the same size in the legend as on the
  // plan.
  auto dot = [&](Rgba col, float r) {
    return [&c, col, r](Vector2 a, Vector2 b) { c.disc((a + b) * 0.5f, r, col); };
  };
  if (!plan.walls.empty()) entry("walls", filled(kWall));
  if (!plan.furniture.empty()) entry("furniture", filled(kFurniture));
  if (!plan.items.empty()) entry("doors, drawers, items", filled(kItem));
  if (!plan.rooms.empty())
    entry("rooms", [&](Vector2 a, Vector2 b) {
      c.fillRect(a, b, kRoomFills[0]);
      const std::vector<Vector2> box{a, {b.x, a.y}, b, {a.x, b.y}};
      c.strokePolygon(box, line, kRoomEdge, fs * 0.25f);
    });
  if (!plan.tasks.empty())
    entry("task spot (its number)", [&](Vector2 a, Vector2 b) {
      const Vector2 m = (a + b) * 0.5f;
      c.disc(m, fs * 0.55f, {255, 255, 255, 255});
      c.ring(m, fs * 0.55f, line * 1.3f, kTask);
    });
  // One row per kind, however many zones of that kind the plan has.
  for (const auto& s : kZones) {
    bool present = false;
    for (const auto& z : plan.zones) present |= z.kind == s.kind;
    if (present) entry(s.label, outlined(s.colour));
  }
  // One row per walker, not per colour, so two walkers drawn in grey are still listed by name.
  for (const auto& w : plan.walkers)
    entry(w.name + (w.father ? "'s way; seat" : "'s way"), [&](Vector2 a, Vector2 b) {
      const Rgba col = walkerColour(w);
      const Vector2 m = (a + b) * 0.5f;
      c.line({a.x, m.y}, {b.x, m.y}, line, col);
      // The father's square sits at the right end of the line to stand for the seat; other walkers
      // get a dot in the middle, like their waypoints.
      if (w.father) {
        const float h = fs * 0.35f;
        c.fillRect({b.x - 2 * h, m.y - h}, {b.x, m.y + h}, col);
      } else {
        c.disc(m, fs * 0.28f, col);
      }
    });
  // The spawn and cleaning points are optional and get a row only when readLevelPlan found them.
  if (plan.spawn) entry("spawn point", dot(kSpawn, fs * 0.5f));
  if (plan.cleaning) entry("cleaning point", dot(kCleaning, fs * 0.5f));
  if (!plan.dirtySpots.empty()) entry("dirty spots", dot(kDirt, fs * 0.3f));
  return image;
}

}  // namespace Tamsel
