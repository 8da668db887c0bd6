// Room: a box of space for culling, `size` metres centred on its object (turned with it).
// While the camera is inside a room, a mesh that lies only in other rooms is drawn only if
// one of those is this room's `visibleRooms` (the rooms seen through its doorways and
// windows). A mesh in no room is left to the view frustum alone, and so is every mesh while
// the camera is in no room. The renderer reads rooms each frame; gameplay never calls them.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector3.h"

namespace eng {

class Room final : public Component {
 public:
  Vector3 size{4, 3, 4};  // metres
  std::vector<Ref<GameObject>> visibleRooms;

  static void Bind(TypeBuilder<Room>& t) {
    t.field("size", &Room::size, "extent of the room, metres, centred on the object")
        .field("visibleRooms", &Room::visibleRooms, "rooms seen from this one through its openings");
  }
};

}  // namespace eng
