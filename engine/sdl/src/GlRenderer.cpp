/*
 * Draws a world into the window's framebuffer with OpenGL ES: the last camera's scene first, then
 * screen-space UI over it. createGlRenderer checks the context, builds the font atlas and runs
 * init, which compiles the programs and makes the shared buffers. render gathers the world, and
 * drawCamera turns it into one CameraFrame and one instance buffer, which the opaque, outline and
 * transparent passes read in that order. Meshes and textures are uploaded when a draw first asks
 * for them, and again when their library version changes. Depth, blend and cull settings are put
 * back after each pass.
 */
#include "engine/gfx/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MemoryPressure.h"
#include "engine/core/World.h"
#include "engine/gfx/FontAtlas.h"
#include "engine/gfx/MeshAssets.h"
#include "engine/gfx/MeshLibrary.h"
#include "engine/gfx/PixelCanvas.h"
#include "engine/gfx/TextureLibrary.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "SceneCollector.h"
#include "UiMeshBuilder.h"
#include "GlProgram.h"

namespace eng::gfx {

namespace {

// With a buffer bound, GL reads the pointer argument of its attribute and draw calls as a byte
// offset, so the offset is passed dressed as a pointer.
const void* byteOffset(std::size_t n) { return reinterpret_cast<const void*>(n); }

// Uploads a texture, with its whole mip chain unless `mipmaps` is false; the chain is
// box-filtered here: Mesa's glGenerateMipmap first compiles a blit shader, which costs a
// software renderer about 100 ms at start-up.
void upload(GLint internalFormat, GLenum format, int channels, int w, int h, const std::uint8_t* pixels, bool mipmaps = true) {
  // Rows are packed without padding, which GL's default alignment of 4 would misread: a
  // one-channel level 2 texels wide has 2-byte rows, where GL would step 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
  std::vector<std::uint8_t> level, next;
  if (mipmaps) level.assign(pixels, pixels + static_cast<std::size_t>(w * h * channels));
  // The chain must run down to 1x1, or a mipmap filter finds the texture incomplete. An 8x2 image
  // gets levels of 4x1, 2x1 and 1x1.
  for (int lod = 1; mipmaps && (w > 1 || h > 1); ++lod) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    next.assign(static_cast<std::size_t>(nw * nh * channels), 0);
    for (int y = 0; y < nh; ++y)
      for (int x = 0; x < nw; ++x)
        for (int c = 0; c < channels; ++c) {
          // The clamp matters once one side has shrunk to 1: in a 4x1 level y0 and y1 are both 0,
          // so that row counts twice instead of being read out of bounds.
          const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
          const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
          auto at = [&](int px, int py) { return level[static_cast<std::size_t>((py * w + px) * channels + c)]; };
          const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
          // Adding 2 before dividing rounds to nearest: 10, 10, 11 and 11 sum to 42 and give 11,
          // where plain division gives 10.
          next[static_cast<std::size_t>((y * nw + x) * channels + c)] = static_cast<std::uint8_t>((sum + 2) / 4);
        }
    glTexImage2D(GL_TEXTURE_2D, lod, internalFormat, nw, nh, 0, format, GL_UNSIGNED_BYTE, next.data());
    level.swap(next);
    w = nw;
    h = nh;
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// A location stays -1 when the linked program has no such active uniform. GL ignores glUniform
// calls on -1, so the same setters serve both variants.
struct LitProgram {
  GLuint id = 0;
  GLint viewProj = -1, tile = -1, ambient = -1, toSun = -1, sunColor = -1, pointCount = -1, pointPos = -1,
        pointColor = -1, texture = -1, baked = -1;
};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  std::uint32_t version = 0;
  std::size_t bytes = 0;        // vertex and index data uploaded
  std::uint64_t usedAtLoad = 0;  // MemoryPressure::sceneLoads when last drawn
};

struct GpuTexture {
  GLuint id = 0;
  std::uint32_t version = 0;
  float tileMetres = 0;
  std::size_t bytes = 0;        // texels uploaded, mip chain included
  std::uint64_t usedAtLoad = 0;
};

// Owns its GL objects by raw name, so it must be set up, used and destroyed with the same context
// current. meshes_ and textures_ are indexed by library id, and an entry stays blank until
// something draws it.
class GlRenderer final : public Renderer {
 public:
  GlRenderer(const RenderSettings& s, FontAtlas atlas)
      : settings_(s), atlas_(std::make_shared<FontAtlas>(std::move(atlas))), ui_(*atlas_) {}
  ~GlRenderer() override;

  Status init();
  void render(World& world, int width, int height) override;
  const RenderStats& stats() const override { return stats_; }
  Result<PixelImage> capture() override;
  void finish() override { glFinish(); }

 private:
  void drawCamera(const Camera& camera);
  void drawOpaque();
  void drawOutlines();
  void drawTransparent();
  void drawQuads(const QuadStream& quads, const Matrix4& matrix);
  // Fills quads_ by `build`, which may rasterise new glyphs; when that moved glyphs already
  // placed (the atlas grew or was emptied) it builds them once more, then uploads the atlas.
  template <class Build>
  void buildUi(Build build);
  void syncAtlas();
  // Points the instance attributes of the bound mesh VAO at `first` in the instance buffer.
  void bindInstances(std::size_t first);
  // Front faces wind counter-clockwise on screen, or clockwise for a mirrored model.
  void setWinding(bool mirrored) { glFrontFace(mirrored ? GL_CW : GL_CCW); }
  // The view and the ambient and sun light, once per program and camera.
  void setFrameUniforms(const LitProgram& p);
  // The point lights in `mask` (bits into frame_.points), packed from index 0.
  void setPointLights(const LitProgram& p, std::uint32_t mask);
  const GpuMesh& mesh(int id);
  const GpuTexture* texture(int id);
  // Deletes the uploads not drawn since the latest scene load (MemoryPressure); a later
  // draw uploads them again. The bytes freed.
  std::size_t releaseUnused();
  void uploadInstances();

  RenderSettings settings_;
  // Shared with the world's text measure, which may outlive the renderer.
  std::shared_ptr<FontAtlas> atlas_;
  // Built from *atlas_. Members initialise in declaration order, so atlas_ must stay declared
  // above it.
  UiMeshBuilder ui_;
  SceneCollector collector_;
  CameraFrame frame_;
  QuadStream quads_;
  RenderStats stats_;
  int width_ = 0, height_ = 0;

  // Lit program variants: plain colour, and textured.
  static constexpr int kTextured = 1;
  LitProgram lit_[2];
  static int litVariant(const GpuTexture* tex) { return tex ? kTextured : 0; }
  GLuint depthProgram_ = 0;
  GLint depthViewProj_ = -1;
  GLuint outlineProgram_ = 0;
  GLint outlineViewProj_ = -1, outlineViewport_ = -1, outlineWidth_ = -1, outlineCamera_ = -1, outlinePull_ = -1;
  GLuint quadProgram_ = 0;
  GLint quadMatrix_ = -1, quadTexture_ = -1, quadCoverage_ = -1;

  std::vector<GpuMesh> meshes_;
  std::vector<GpuTexture> textures_;
  std::uint64_t sceneLoads_ = 0;      // of the world drawn now
  std::uint64_t pressureSerial_ = 0;  // the MemoryPressure registered with
  MemoryPressure::Handle pressure_;
  GLuint atlasTexture_ = 0, whiteTexture_ = 0;
  std::uint64_t atlasVersion_ = 0;  // of the atlas pixels last uploaded
  GLuint instanceBuffer_ = 0;
  std::vector<InstanceData> instances_;
  bool surfaceMipmaps_ = true;  // tiling surface textures mipmapped (RenderSettings::surfaceFiltering)
  // Where the outline and transparent instances start in the instance buffer, counted in
  // instances; good until the next uploadInstances().
  std::size_t outlineBase_ = 0, transparentBase_ = 0;
  GLuint quadVao_ = 0, quadVbo_ = 0, quadIbo_ = 0;
};

// The deletes ignore name 0, so blank cache entries and objects that init() did not reach need no
// check. That lets a renderer whose init() failed be destroyed normally.
GlRenderer::~GlRenderer() {
  for (auto& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& t : textures_) glDeleteTextures(1, &t.id);
  glDeleteTextures(1, &atlasTexture_);
  glDeleteTextures(1, &whiteTexture_);
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteVertexArrays(1, &quadVao_);
  glDeleteBuffers(1, &quadVbo_);
  glDeleteBuffers(1, &quadIbo_);
  for (auto& p : lit_) glDeleteProgram(p.id);
  glDeleteProgram(depthProgram_);
  glDeleteProgram(outlineProgram_);
  glDeleteProgram(quadProgram_);
}

Status GlRenderer::init() {
  using Filtering = RenderSettings::SurfaceFiltering;
  // Auto drops mipmaps on tiling surfaces when the CPU rasterises, since trilinear sampling reads
  // up to eight texels where bilinear reads four. texture() consults the flag at upload, so a
  // later change would not reach textures already on the GPU.
  surfaceMipmaps_ = settings_.surfaceFiltering == Filtering::Mipmapped ||
                    (settings_.surfaceFiltering == Filtering::Auto && !softwareRasteriser());
  // The index is a bit set that must agree with litVariant(): 0 is the plain program, 1
  // (kTextured) the one with TEXTURED defined.
  for (int variant = 0; variant < 2; ++variant) {
    std::string defines;
    if (variant & kTextured) defines += "#define TEXTURED 1\n";
    auto p = buildProgram(shaders::kLitVertex, shaders::kLitFragment, defines);
    if (!p) return Status::fail("lit shader: " + p.error());
    LitProgram& l = lit_[variant];
    l.id = p.value();
    l.viewProj = glGetUniformLocation(l.id, "uViewProj");
    l.tile = glGetUniformLocation(l.id, "uTile");
    l.ambient = glGetUniformLocation(l.id, "uAmbient");
    l.toSun = glGetUniformLocation(l.id, "uToSun");
    l.sunColor = glGetUniformLocation(l.id, "uSunColor");
    l.pointCount = glGetUniformLocation(l.id, "uPointCount");
    l.pointPos = glGetUniformLocation(l.id, "uPointPosRange");
    l.pointColor = glGetUniformLocation(l.id, "uPointColor");
    l.texture = glGetUniformLocation(l.id, "uTexture");
    l.baked = glGetUniformLocation(l.id, "uBaked");
  }
  auto depth = buildProgram(shaders::kDepthVertex, shaders::kDepthFragment);
  if (!depth) return Status::fail("depth shader: " + depth.error());
  depthProgram_ = depth.value();
  depthViewProj_ = glGetUniformLocation(depthProgram_, "uViewProj");
  auto outline = buildProgram(shaders::kOutlineVertex, shaders::kOutlineFragment);
  if (!outline) return Status::fail("outline shader: " + outline.error());
  outlineProgram_ = outline.value();
  outlineViewProj_ = glGetUniformLocation(outlineProgram_, "uViewProj");
  outlineViewport_ = glGetUniformLocation(outlineProgram_, "uViewport");
  outlineWidth_ = glGetUniformLocation(outlineProgram_, "uWidth");
  outlineCamera_ = glGetUniformLocation(outlineProgram_, "uCamera");
  outlinePull_ = glGetUniformLocation(outlineProgram_, "uPull");
  auto quad = buildProgram(shaders::kQuadVertex, shaders::kQuadFragment);
  if (!quad) return Status::fail("quad shader: " + quad.error());
  quadProgram_ = quad.value();
  quadMatrix_ = glGetUniformLocation(quadProgram_, "uMatrix");
  quadTexture_ = glGetUniformLocation(quadProgram_, "uTexture");
  quadCoverage_ = glGetUniformLocation(quadProgram_, "uCoverage");

  // The font atlas: coverage in the red channel, mipmapped for small text.
  glGenTextures(1, &atlasTexture_);
  // The upload leaves the atlas texture bound, and the glTexParameteri calls below act on that
  // binding.
  syncAtlas();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  // Lit draws without a texture bind this white texel, in place of whatever the previous draw left
  // on the unit.
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenBuffers(1, &instanceBuffer_);
  glGenVertexArrays(1, &quadVao_);
  glGenBuffers(1, &quadVbo_);
  glGenBuffers(1, &quadIbo_);
  // The VAO records the index buffer and, for each attribute, the vertex buffer bound when its
  // pointer is set, so both are bound first. drawQuads() refills the same buffers, which keeps
  // this layout valid.
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), byteOffset(offsetof(QuadVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), byteOffset(offsetof(QuadVertex, u)));
  glEnableVertexAttribArray(2);
  // GL_TRUE normalises the colour bytes: 255 reaches the shader as 1.0 and 51 as 0.2.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex), byteOffset(offsetof(QuadVertex, rgba)));
  glBindVertexArray(0);

  if (GLenum err = glGetError(); err != GL_NO_ERROR) return Status::fail("GL error " + std::to_string(err) + " while setting up");
  return {};
}

// Returns the GPU copy of a library mesh, uploading it when the stored version differs from the
// library's. The reference points into meshes_, so a call with a larger id may resize the vector
// and leave it dangling; use it before asking for another mesh. The id must not be negative. An
// upload ends with no VAO bound, so callers bind the VAO after this call.
const GpuMesh& GlRenderer::mesh(int id) {
  if (static_cast<int>(meshes_.size()) <= id) meshes_.resize(static_cast<std::size_t>(id) + 1);
  GpuMesh& g = meshes_[static_cast<std::size_t>(id)];
  // Stamped before the early return, so that drawing a cached mesh counts as use too; otherwise
  // releaseUnused() would free meshes still on screen.
  g.usedAtLoad = sceneLoads_;
  const MeshLibrary& lib = MeshLibrary::instance();
  if (g.version == lib.version(id)) return g;
  const MeshData& m = lib.mesh(id);
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(MeshVertex)), m.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)), m.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(MeshVertex);
  const std::size_t offsets[5] = {offsetof(MeshVertex, position), offsetof(MeshVertex, normal), offsetof(MeshVertex, uv),
                                  offsetof(MeshVertex, uAxis), offsetof(MeshVertex, vAxis)};
  const GLint sizes[5] = {3, 3, 2, 3, 3};
  for (GLuint a = 0; a < 5; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, byteOffset(offsets[a]));
  }
  // Locations 5 to 8 hold three matrix rows and a colour, and advance once per instance (divisor
  // 1). Their pointers are set by bindInstances(), which must run before each draw.
  for (GLuint a = 5; a < 9; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  // The vertex colour after the instance attributes, so those keep their locations.
  glEnableVertexAttribArray(9);
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(MeshVertex, color)));
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(m.indices.size());
  g.version = lib.version(id);
  g.bytes = m.vertices.size() * sizeof(MeshVertex) + m.indices.size() * sizeof(std::uint32_t);
  return g;
}

// Works like mesh(), but a negative id means no texture and yields null. The pointer lasts until a
// call with a larger id resizes textures_. An upload changes the binding on the active texture
// unit, so callers bind after this call, not before.
const GpuTexture* GlRenderer::texture(int id) {
  if (id < 0) return nullptr;
  if (static_cast<int>(textures_.size()) <= id) textures_.resize(static_cast<std::size_t>(id) + 1);
  GpuTexture& g = textures_[static_cast<std::size_t>(id)];
  g.usedAtLoad = sceneLoads_;
  TextureLibrary& lib = TextureLibrary::instance();
  if (g.version == lib.version(id)) return &g;
  const TextureData& t = lib.texture(id);
  if (!g.id) glGenTextures(1, &g.id);
  glBindTexture(GL_TEXTURE_2D, g.id);
  // A positive tileMetres marks a tiling surface, which repeats and may go without mipmaps. Other
  // textures clamp, so linear filtering does not blend one border with the opposite one.
  const bool surface = t.tileMetres > 0, mipmaps = !surface || surfaceMipmaps_;
  upload(GL_RGBA8, GL_RGBA, 4, t.width, t.height, t.rgba.data(), mipmaps);
  // The filter must match what was uploaded: a mipmap filter over a lone base level would leave
  // the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint wrap = surface ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  g.version = lib.version(id);
  g.tileMetres = t.tileMetres;
  const std::size_t texels = static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4;
  // Each level has a quarter of the texels of the one before, so the chain adds about a third: 256
  // by 256 is 262144 bytes and counts as 349525.
  g.bytes = mipmaps ? texels + texels / 3 : texels;
  return &g;
}

std::size_t GlRenderer::releaseUnused() {
  std::size_t freed = 0;
  for (auto& m : meshes_) {
    // An entry stamped with the count render() last read has been drawn since that load and stays.
    // With sceneLoads_ at 3, a mesh last drawn at 2 is freed.
    if (!m.vao || m.usedAtLoad >= sceneLoads_) continue;
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    freed += m.bytes;
    // Blanking the entry also resets its version to 0, so the next draw sees a mismatch with the
    // library and uploads again. With the old version kept, mesh() would hand out a deleted VAO.
    m = {};
  }
  for (auto& t : textures_) {
    if (!t.id || t.usedAtLoad >= sceneLoads_) continue;
    glDeleteTextures(1, &t.id);
    freed += t.bytes;
    t = {};
  }
  return freed;
}

// OpenGL ES 3.0 has no base-instance draw, so the starting instance is chosen by moving the
// attribute pointers instead. The caller must have bound the mesh's VAO, because that is where the
// pointers are stored. Each row is four floats, hence the step of 16 bytes.
void GlRenderer::bindInstances(std::size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const std::size_t base = first * sizeof(InstanceData);
  const GLsizei stride = sizeof(InstanceData);
  for (GLuint r = 0; r < 3; ++r)
    glVertexAttribPointer(5 + r, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(base + offsetof(InstanceData, rows) + r * 16));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(base + offsetof(InstanceData, color)));
}

// Lays the frame's instances end to end in one buffer. With 5 opaque, 2 outlined and 3 transparent
// objects, outlineBase_ is 5 and transparentBase_ is 7. Each list keeps its order, so a draw's
// index in its list plus the base finds its instance.
void GlRenderer::uploadInstances() {
  instances_.clear();
  for (const auto& d : frame_.opaque) instances_.push_back(d.instance);
  outlineBase_ = instances_.size();
  for (const auto& o : frame_.outlines) instances_.push_back(o.instance);
  transparentBase_ = instances_.size();
  for (const auto& d : frame_.transparent) instances_.push_back(d.instance);
  if (instances_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // A fresh store each frame: the driver need not wait for the last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(InstanceData)), instances_.data(), GL_STREAM_DRAW);
}

void GlRenderer::setFrameUniforms(const LitProgram& p) {
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, frame_.view.viewProjection.m);
  glUniform3f(p.ambient, frame_.ambient.r, frame_.ambient.g, frame_.ambient.b);
  if (frame_.hasSun) {
    glUniform3f(p.toSun, frame_.toSun.x, frame_.toSun.y, frame_.toSun.z);
    glUniform3f(p.sunColor, frame_.sunColor.r, frame_.sunColor.g, frame_.sunColor.b);
  } else {
    // Uniforms keep their values in the program between frames, so a sun that has gone must be
    // overwritten with black. The direction stays a valid unit vector.
    glUniform3f(p.toSun, 0, 1, 0);
    glUniform3f(p.sunColor, 0, 0, 0);
  }
  if (p.texture >= 0) glUniform1i(p.texture, 0);
}

// Moves the chosen lights to the front: mask 0b101 puts lights 0 and 2 in slots 0 and 1 with a
// count of 2. The arrays hold kMaxPointLights entries and the mask 32 bits, so frame_.points must
// fit both.
void GlRenderer::setPointLights(const LitProgram& p, std::uint32_t mask) {
  float pos[kMaxPointLights * 4] = {}, col[kMaxPointLights * 3] = {};
  int n = 0;
  for (std::size_t i = 0; i < frame_.points.size(); ++i) {
    if (!(mask & (1u << i))) continue;
    const PointLightData& l = frame_.points[i];
    pos[n * 4 + 0] = l.position.x;
    pos[n * 4 + 1] = l.position.y;
    pos[n * 4 + 2] = l.position.z;
    // The inverse square of the range, so that a squared distance times it reaches 1 at the
    // light's reach: range 10 gives 0.01, and 100 * 0.01 is 1. The range must not be 0.
    pos[n * 4 + 3] = 1 / (l.range * l.range);
    col[n * 3 + 0] = l.color.r;
    col[n * 3 + 1] = l.color.g;
    col[n * 3 + 2] = l.color.b;
    ++n;
  }
  glUniform1i(p.pointCount, n);
  glUniform4fv(p.pointPos, n > 0 ? n : 1, pos);
  glUniform3fv(p.pointColor, n > 0 ? n : 1, col);
}

void GlRenderer::drawOpaque() {
  const auto& draws = frame_.opaque;
  if (draws.empty()) return;
  // Runs of equal mesh and texture: one instanced draw each.
  struct Run {
    std::size_t first, count;
  };
  std::vector<Run> runs;
  for (std::size_t i = 0; i < draws.size(); ++i) {
    // Lights and mirroring split runs as well, because the light uniforms and the winding are set
    // once per draw call. Neighbours alone merge: meshes A, A, B, A give runs {0, 2}, {2, 1} and
    // {3, 1}, each a contiguous stretch of the instance buffer.
    if (i == 0 || draws[i].mesh != draws[i - 1].mesh || draws[i].texture != draws[i - 1].texture ||
        draws[i].lights != draws[i - 1].lights || draws[i].mirrored != draws[i - 1].mirrored)
      runs.push_back({i, 0});
    ++runs.back().count;
  }
  // Runs in order of their nearest instance, so near groups hide far ones too.
  std::stable_sort(runs.begin(), runs.end(), [&](const Run& a, const Run& b) { return draws[a.first].depth < draws[b.first].depth; });
  // Lays down depth alone, so that the lit pass shades just the nearest surface at each pixel.
  // That pass must then accept equal depths (GL_LEQUAL), as GL_LESS would reject the very surfaces
  // drawn here. Both programs have to compute the same depth for a vertex.
  if (settings_.depthPrepass) {
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, frame_.view.viewProjection.m);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    for (const Run& r : runs) {
      const GpuMesh& m = mesh(draws[r.first].mesh);
      setWinding(draws[r.first].mirrored);
      glBindVertexArray(m.vao);
      bindInstances(r.first);
      glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(r.count));
      // The prepass adds to the draw calls but not to the triangles, so the triangle count is the
      // same with it on or off.
      ++stats_.drawCalls;
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
  }
  int bound = -1;
  for (const Run& r : runs) {
    setWinding(draws[r.first].mirrored);
    const GpuTexture* tex = texture(draws[r.first].texture);
    const int variant = litVariant(tex);
    const LitProgram& p = lit_[variant];
    // Uniforms belong to a program, so the frame's values are sent again whenever the variant
    // changes. Starting from -1 makes the first run bind.
    if (bound != variant) {
      glUseProgram(p.id);
      setFrameUniforms(p);
      bound = variant;
    }
    setPointLights(p, draws[r.first].lights);
    glUniform1f(p.baked, draws[r.first].bakedLight ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex ? tex->id : whiteTexture_);
    glUniform1f(p.tile, tex ? tex->tileMetres : 0.0f);
    const GpuMesh& m = mesh(draws[r.first].mesh);
    glBindVertexArray(m.vao);
    bindInstances(r.first);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(r.count));
    ++stats_.drawCalls;
    stats_.triangles += m.indexCount / 3 * static_cast<int>(r.count);
  }
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
}

void GlRenderer::drawOutlines() {
  if (frame_.outlines.empty()) return;
  // First mark the outlined objects' visible pixels in the stencil buffer...
  glEnable(GL_STENCIL_TEST);
  glStencilMask(0xff);
  // Writes 1 where the depth test passes. GL_LEQUAL lets an object's own surface through, since
  // the opaque pass has already stored that same depth. Colour and depth writes are off, so this
  // step changes the stencil alone.
  glStencilFunc(GL_ALWAYS, 1, 0xff);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  glUseProgram(depthProgram_);
  glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, frame_.view.viewProjection.m);
  for (std::size_t i = 0; i < frame_.outlines.size(); ++i) {
    setWinding(frame_.outlines[i].mirrored);
    const GpuMesh& m = mesh(frame_.outlines[i].mesh);
    glBindVertexArray(m.vao);
    bindInstances(outlineBase_ + i);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, 1);
    ++stats_.drawCalls;
  }
  // ...then draw the inflated shells everywhere else, pulled towards the camera by the
  // object's size so the rim is not lost in the surface it rests on.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // All outlined objects are marked before the first shell is drawn, so one object's rim does not
  // paint over the visible part of another.
  glStencilFunc(GL_NOTEQUAL, 1, 0xff);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glDepthFunc(GL_LESS);
  // With culling off both sides of a shell are drawn, so this loop need not set the winding for
  // mirrored objects.
  glDisable(GL_CULL_FACE);
  glUseProgram(outlineProgram_);
  glUniformMatrix4fv(outlineViewProj_, 1, GL_FALSE, frame_.view.viewProjection.m);
  glUniform2f(outlineViewport_, static_cast<float>(width_), static_cast<float>(height_));
  glUniform3f(outlineCamera_, frame_.view.position.x, frame_.view.position.y, frame_.view.position.z);
  for (std::size_t i = 0; i < frame_.outlines.size(); ++i) {
    const OutlineDraw& o = frame_.outlines[i];
    glUniform1f(outlineWidth_, o.width);
    glUniform1f(outlinePull_, o.pull);
    const GpuMesh& m = mesh(o.mesh);
    glBindVertexArray(m.vao);
    bindInstances(outlineBase_ + i);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, 1);
    ++stats_.drawCalls;
  }
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDisable(GL_STENCIL_TEST);
}

// Draws one object per call in list order, because blending depends on the order and grouping
// equal meshes would change it. The depth test still hides what lies behind opaque surfaces, but
// depth is not written, so a transparent surface cannot cut out another one drawn after it.
void GlRenderer::drawTransparent() {
  if (frame_.transparent.empty()) return;
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  int bound = -1;
  for (std::size_t i = 0; i < frame_.transparent.size(); ++i) {
    const MeshDraw& d = frame_.transparent[i];
    setWinding(d.mirrored);
    const GpuTexture* tex = texture(d.texture);
    const int variant = litVariant(tex);
    const LitProgram& p = lit_[variant];
    if (bound != variant) {
      glUseProgram(p.id);
      setFrameUniforms(p);
      bound = variant;
    }
    setPointLights(p, d.lights);
    glUniform1f(p.baked, d.bakedLight ? 1.0f : 0.0f);
    glBindTexture(GL_TEXTURE_2D, tex ? tex->id : whiteTexture_);
    glUniform1f(p.tile, tex ? tex->tileMetres : 0.0f);
    const GpuMesh& m = mesh(d.mesh);
    glBindVertexArray(m.vao);
    bindInstances(transparentBase_ + i);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, 1);
    ++stats_.drawCalls;
    stats_.triangles += m.indexCount / 3;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Serves effects, world canvases and screen UI. The caller picks the matrix and sets the depth
// test and mask; this sets blending and culling, and leaves blending off and culling on. Batches
// go in order, since later ones blend over earlier ones.
void GlRenderer::drawQuads(const QuadStream& q, const Matrix4& matrix) {
  if (q.empty()) return;
  glUseProgram(quadProgram_);
  glUniformMatrix4fv(quadMatrix_, 1, GL_FALSE, matrix.m);
  glUniform1i(quadTexture_, 0);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(q.vertices.size() * sizeof(QuadVertex)), q.vertices.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(q.indices.size() * sizeof(std::uint32_t)), q.indices.data(), GL_STREAM_DRAW);
  glEnable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  for (const QuadBatch& b : q.batches) {
    const GpuTexture* tex = b.texture == kAtlasTexture ? nullptr : texture(b.texture);
    glBindTexture(GL_TEXTURE_2D, tex ? tex->id : atlasTexture_);
    // 1 for the atlas, whose single red channel holds coverage, and 0 for ordinary RGBA textures.
    glUniform1f(quadCoverage_, tex ? 0.0f : 1.0f);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT, byteOffset(b.firstIndex * sizeof(std::uint32_t)));
    ++stats_.drawCalls;
  }
  // Six indices make a quad of two triangles, so 18 indices count as 3 quads.
  stats_.quads += static_cast<int>(q.indices.size() / 6);
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
}

void GlRenderer::syncAtlas() {
  // Must run after a UI build and before its quads are drawn, because the build may have added
  // glyphs the GPU does not have yet.
  if (atlasVersion_ == atlas_->version()) return;
  // The whole texture: glyphs arrive in bursts (a new screen, a new name), rarely one by one.
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  upload(GL_R8, GL_RED, 1, atlas_->size(), atlas_->size(), atlas_->pixels().data());
  atlasVersion_ = atlas_->version();
}

template <class Build>
void GlRenderer::buildUi(Build build) {
  // A changed epoch means texture coordinates already written to quads_ point at old glyph places,
  // so the quads are thrown away and built again. The limit of two passes ends the loop even if
  // the layout moves once more.
  for (int pass = 0; pass < 2; ++pass) {
    const std::uint64_t epoch = atlas_->layoutEpoch();
    quads_.clear();
    build();
    if (atlas_->layoutEpoch() == epoch) break;
  }
  syncAtlas();
}

void GlRenderer::drawCamera(const Camera& camera) {
  collector_.prepare(camera, static_cast<float>(width_) / static_cast<float>(std::max(height_, 1)), settings_, frame_);
  stats_.meshesDrawn += static_cast<int>(frame_.opaque.size() + frame_.transparent.size());
  stats_.meshesCulled += frame_.culled;
  stats_.pointLights = std::max(stats_.pointLights, static_cast<int>(frame_.points.size()));
  glClearColor(frame_.background.r, frame_.background.g, frame_.background.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The passes below find their instances in this buffer, so it is filled first. Outlines need the
  // opaque depth for their stencil step, and transparent objects come last to blend over the
  // finished picture.
  uploadInstances();
  drawOpaque();
  drawOutlines();
  drawTransparent();
  setWinding(false);

  // Blended quads test depth but do not write it; decals sit a hair above their surface.
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // The negative offset pulls the quads towards the camera in depth, so one lying almost on a
  // surface passes GL_LESS instead of flickering against it.
  glPolygonOffset(-1, -4);
  drawQuads(frame_.effects, frame_.view.viewProjection);
  glDisable(GL_POLYGON_OFFSET_FILL);
  // Built and drawn one canvas at a time: quads_ is reused, and a later build may move glyphs that
  // quads still waiting to be drawn refer to.
  for (ui::Canvas* c : frame_.worldCanvases) {
    buildUi([&] { ui_.addWorldCanvas(*c, frame_.view.right, frame_.view.up, quads_); });
    drawQuads(quads_, frame_.view.viewProjection);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
}

void GlRenderer::render(World& world, int width, int height) {
  stats_ = {};
  MemoryPressure& pressure = MemoryPressure::of(world);
  sceneLoads_ = pressure.sceneLoads();
  // Registers once per MemoryPressure rather than every frame; a different serial means the world
  // drawn now has another one.
  if (pressureSerial_ != pressure.serial()) {
    pressureSerial_ = pressure.serial();
    // The collector runs on this thread, between frames, with the context current.
    pressure_ = pressure.addCache([this] { return releaseUnused(); });
  }
  // Widgets that fit text to a box measure it with the font drawn here. The measure shares the
  // font, so it stays good if the world outlives this renderer.
  if (auto& ui = ui::UiSystem::of(world); !ui.hasTextMeasure()) {
    std::shared_ptr<const FontAtlas> font = atlas_;
    ui.setTextMeasure([font](std::string_view s, float size) { return PixelCanvas::textWidth(*font, s, size); });
  }
  // Kept at 1 or more, because the aspect ratio and the ortho matrix divide by these sizes.
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
  // Alpha takes GL_ONE for the source, so an opaque frame stays opaque: alpha 0.5 over 1 gives 0.5
  // + 0.5 = 1. With GL_SRC_ALPHA it would give 0.25 + 0.5 = 0.75, and a compositor could show the
  // desktop through the window.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_BLEND);
  // glClear obeys the write masks, so depth and colour writes must be on before the clears below.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  collector_.gather(world);
  const auto& cameras = collector_.cameras();
  if (cameras.empty()) {
    // Clears even with no camera, so the UI is not drawn over stale pixels.
    const Color c = settings_.noCameraColor;
    glClearColor(c.r, c.g, c.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  // Every camera clears to its background, so the last enabled one in hierarchy order is the
  // picture; the ones before it would be painted over and are not drawn at all.
  if (!cameras.empty()) drawCamera(*cameras.back());

  // Screen-space UI on top, in screen pixels (origin lower-left, as GL's window).
  glDisable(GL_DEPTH_TEST);
  buildUi([&] { ui_.addScreenCanvases(world, quads_); });
  drawQuads(quads_, Matrix4::ortho(0, static_cast<float>(width_), 0, static_cast<float>(height_)));
  const FontAtlasStats text = atlas_->stats();
  stats_.textGlyphs = text.glyphs;
  stats_.textAtlasBytes = text.bytes;
  glBindVertexArray(0);
}

// Reads the default framebuffer at the last rendered size. Call it after render() and before the
// buffers are swapped, since a swap leaves the back buffer undefined. GL returns the bottom row
// first, hence the flip.
Result<PixelImage> GlRenderer::capture() {
  if (width_ <= 0 || height_ <= 0) return Result<PixelImage>::fail("nothing rendered yet");
  PixelImage img(width_, height_);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, img.data());
  if (GLenum err = glGetError(); err != GL_NO_ERROR) return Result<PixelImage>::fail("cannot read the frame: GL error " + std::to_string(err));
  img.flipVertical();
  for (int i = 0; i < width_ * height_; ++i) img.data()[i].a = 255;  // the frame is opaque
  return img;
}

}  // namespace

bool softwareRasteriser() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // Without a current context the name is null, which counts as not software.
  if (!name) return false;
  const std::string_view n(name);
  for (std::string_view cpu : {"llvmpipe", "softpipe", "SwiftShader"})
    if (n.find(cpu) != std::string_view::npos) return true;
  return false;
}

Result<std::unique_ptr<Renderer>> createGlRenderer(const RenderSettings& settings) {
  // Asked first, because epoxy's version query needs a current context. That query returns ten
  // times the major version plus the minor, so 30 is 3.0.
  if (!glGetString(GL_VERSION)) return Result<std::unique_ptr<Renderer>>::fail("no current OpenGL context");
  if (epoxy_gl_version() < 30) return Result<std::unique_ptr<Renderer>>::fail("OpenGL ES 3.0 or later is needed");
  if (!settings.assetDirectory.empty()) TextureLibrary::instance().setAssetDirectory(settings.assetDirectory);
  // Faults are logged; the meshes that load and the built-ins still draw.
  if (!settings.assetDirectory.empty()) loadMeshAssets(settings.assetDirectory);
  auto atlas = FontAtlas::build(settings.fonts);
  if (!atlas) return atlas.status();
  auto r = std::make_unique<GlRenderer>(settings, std::move(atlas.value()));
  // On failure r goes out of scope here, and its destructor deletes whatever init() had made while
  // the context is still current.
  if (auto s = r->init(); !s) return s;
  return std::unique_ptr<Renderer>(std::move(r));
}

}  // namespace eng::gfx
