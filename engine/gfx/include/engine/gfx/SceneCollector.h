// SceneCollector: what the renderer needs from a World for one frame, without GL. gather()
// walks the live objects once (world matrices, renderers, lights, cameras, effects);
// prepare() then takes one camera's view: frustum culling, front-to-back order for opaque
// meshes, back-to-front for blended ones, and the lights that matter most.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/World.h"
#include "engine/gfx/Frustum.h"
#include "engine/gfx/Matrix4.h"
#include "engine/gfx/Renderer.h"
#include "engine/math/Color.h"
#include "LightingGrid.h"
#include "OcclusionGrid.h"
#include "QuadStream.h"

namespace eng {
class Camera;
class MeshRenderer;
class Room;
namespace ui {
class Canvas;
}
}  // namespace eng

namespace eng::gfx {

// Point lights one draw shades with at most (the shader's arrays).
inline constexpr int kMaxPointLights = 8;

// Per-instance data as the shader reads it: the model matrix's three rows, then the colour.
struct InstanceData {
  float rows[12];
  float color[4];
};

struct MeshDraw {
  int mesh;
  int texture;  // TextureLibrary id, or -1
  float depth;  // along the camera's forward, metres
  InstanceData instance;
  // Bit i: CameraFrame::points[i] reaches this mesh's bounds. Draws are grouped by it, so
  // each pixel is shaded only with the point lights that can touch it.
  std::uint32_t lights = 0;
  // A negative scale turns the model inside out: its faces wind the other way on screen.
  bool mirrored = false;
  // The mesh carries its light baked (MeshData::bakedLight): `lights` holds no baked lamp.
  bool bakedLight = false;
};

struct OutlineDraw {
  int mesh;
  bool mirrored;
  InstanceData instance;  // colour is the outline's
  float width;            // pixels
  float pull;             // metres towards the camera: the object's half size
};

struct PointLightData {
  Vector3 position;
  float range;
  Color color;  // times intensity
  bool baked;   // already in the baked meshes' vertex colours
  Vector3 direction;   // a spot light's axis (unit); unused otherwise
  float cosHalfAngle;  // cosine of a spot light's half cone; below -1 for a point light
};

struct ViewSetup {
  Matrix4 view, projection, viewProjection;
  Vector3 position, right, up, forward;
};

struct CameraFrame {
  ViewSetup view;
  std::vector<MeshDraw> opaque;       // by mesh, texture and lights, then front to back
  std::vector<MeshDraw> transparent;  // back to front
  std::vector<OutlineDraw> outlines;
  QuadStream effects;                 // sprites and particles, back to front
  std::vector<ui::Canvas*> worldCanvases;  // back to front
  Color ambient, background;
  float bakedLightScale = 1;  // multiplies the baked meshes' vertex light
  bool hasSun = false;
  Vector3 toSun;     // unit, towards the light
  Color sunColor;    // times intensity
  std::vector<PointLightData> points;
  int culled = 0;
};

class SceneCollector {
 public:
  void gather(World& world);
  const std::vector<Camera*>& cameras() const { return cameras_; }
  void prepare(const Camera& camera, float aspect, const RenderSettings& settings, CameraFrame& out);

 private:
  struct Item {
    int mesh;
    int texture;
    Matrix4 model;
    Color color;
    const void* outline;  // the Outline whose subtree holds this mesh, if highlighted
  };
  struct Sprite {
    Matrix4 model;
    Color color;
    int texture;
  };
  struct Particles {
    Matrix4 model;
    float time, duration;
    bool looping;
  };
  struct Lamp {
    Vector3 position, forward;
    bool directional;
    Color color;
    float range;
    bool baked;
    float cosHalfAngle;  // spot lights; below -1 for the others
  };
  struct OutlineStyle {
    Color color;
    float width;
  };
  struct RoomBox {
    const Room* room;
    Bounds box;  // world, axis-aligned around the turned box
    Matrix4 toLocal;
  };
  // Bit i: rooms_[i] may be seen from the camera; all bits while it is in no room.
  std::uint64_t visibleRooms(Vector3 eye) const;

  void walk(GameObject& o, const Matrix4& parent, const void* outline);
  // Fills occlusion_ from the solid boxes in inView_; false when none covers a cell.
  bool layDownOccluders(Vector3 eye, const Matrix4& viewProjection);
  int meshId(const std::string& name);
  int textureId(const std::string& name);

  std::vector<Item> items_;
  std::vector<Sprite> sprites_;
  std::vector<Particles> particles_;
  std::vector<Lamp> lamps_;
  std::vector<Camera*> cameras_;
  std::vector<ui::Canvas*> canvases_;
  std::vector<RoomBox> rooms_;
  std::unordered_map<const void*, OutlineStyle> outlineStyles_;
  Color ambient_{}, background_{};
  float bakedLightScale_ = 1;
  bool hasEnvironment_ = false;
  std::unordered_map<std::string, int> meshIds_, textureIds_;
  std::unordered_set<std::string> warned_;
  LightingGrid grid_;
  OcclusionGrid occlusion_;
  // Reused by prepare(): the meshes in the view, and the solid boxes that may hide others.
  struct InView {
    const Item* item;
    Bounds bounds;
    float depth;
  };
  std::vector<InView> inView_;
  std::vector<const InView*> occluders_;
};

}  // namespace eng::gfx
