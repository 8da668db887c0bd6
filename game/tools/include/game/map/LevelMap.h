// LevelMap: a top-down picture of a loaded level for its designers and for bug reports. It is
// read from the scene's own data after a frame (so every Start has run): the floor, walls and
// furniture from the solid colliders, the rooms from the Room components, the numbered task
// spots, every zone trigger, the walking characters' waypoints and the father's seat, the
// spawn and cleaning points and the dirty spots. Drawn in software: the same level always
// gives the same picture, and no GPU is needed.
//
// Plan coordinates are the world's x (east, to the right) and z (north, up the picture).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/gfx/FontAtlas.h"
#include "engine/gfx/PixelImage.h"
#include "engine/math/Vector3.h"

namespace eng {
class World;
class Room;
}  // namespace eng

namespace Tamsel {

// The outline of something on the plan (convex: a collider's box seen from above), with its
// height span in metres.
struct PlanShape {
  std::string name;
  std::vector<eng::Vector2> outline;
  float bottom = 0, top = 0;
};

enum class ZoneKind { Hint, SpeedUp, Mop, StudyDesk, Window, Exit, DogZone, TaskZone, Other };

struct PlanZone {
  ZoneKind kind = ZoneKind::Other;
  PlanShape shape;
};

struct PlanRoom {
  std::string name;  // the room object's name
  PlanShape shape;
  eng::Vector3 centre, size;  // world, metres
};

struct PlanTaskSpot {
  int number = 0;  // the task's taskNumber
  eng::Vector2 at;
};

struct PlanWalker {
  std::string name;     // "Father", "Mother", or the character's object name
  bool father = false;  // the first waypoint is his seat
  std::vector<eng::Vector2> waypoints;
};

struct LevelPlan {
  std::vector<PlanShape> floors, walls, furniture, items;
  std::vector<PlanRoom> rooms;
  std::vector<PlanZone> zones;
  std::vector<PlanTaskSpot> tasks;
  std::vector<PlanWalker> walkers;
  std::optional<eng::Vector2> spawn, cleaning;
  std::vector<eng::Vector2> dirtySpots;
  eng::Vector2 min, max;  // what the picture shows, metres; empty when min == max
};

// Reads the plan of every loaded scene. Solid colliders of active objects become floors
// (thin, at floor level), walls (2.2 m or taller, or a screen at least 1.5 m tall, 1 m long
// and 0.3 m thin), furniture (the rest), or items (layer 8, the interactables); ceilings (starting 2 m up or higher) and the walking characters are left
// out. Zones, task spots, rooms and waypoints are read from inactive objects too, since a
// task's objects are active only while it is current.
LevelPlan readLevelPlan(const eng::World& world);

// The plan drawn into a picture of width x height pixels: the level fitted into the left part
// and a legend of what it shows on the right, headed by `title`.
eng::gfx::PixelImage drawLevelPlan(const LevelPlan& plan, int width, int height, const eng::gfx::FontAtlas& font,
                                   const std::string& title);

// A room's label: its object's name with underscores as spaces ("TV_Launch": "TV Launch").
std::string roomLabel(const std::string& name);

// The height of the floor at a point of the plan: the top of the highest floor under it, or
// `otherwise` where there is none.
float floorHeight(const LevelPlan& plan, eng::Vector2 at, float otherwise);

// Where to stand to photograph a room: a corner of it, 0.6 m in from its walls, clear of the
// plan's walls, furniture and items, facing the room's middle; the corners are tried
// north-east, north-west, south-west, south-east, then the middles of the sides, and the
// room's centre when none is clear. The floor is the plan's floor there (a room's box may
// reach below it), else the room's bottom.
struct RoomView {
  eng::Vector3 eye;     // on the floor
  float yaw = 0;        // degrees; 0 faces +Z, 90 faces +X
  eng::Vector3 target;  // the room's middle, 0.9 m above its floor
};
RoomView roomView(const LevelPlan& plan, const PlanRoom& room);

}  // namespace Tamsel
