/*
 * Bakes triangles and boxes into a tiled Detour mesh with Recast. The input is checked, gathered
 * into one Soup, hashed, and then given areas and bounds. Threads turn the Soup, which is only
 * read by then, into separate tiles, and the calling thread adds these to the mesh in grid order.
 * bakeInputHash shares the checks and the gathering but stops at the hash, so it yields the same
 * value without a bake. prepareSoup has to follow gatherTriangles, since it sizes its arrays from
 * the gathered triangles.
 */
#include "NavMeshBuilder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace eng::detail {
namespace {

// Keeps the first error Recast reports so the caller's Status can carry it.
class BuildContext : public rcContext {
 public:
  // Logging has to be on for Recast to call doLog; the timers are not used.
  BuildContext() : rcContext(true) { enableTimer(false); }
  const std::string& firstError() const { return error_; }

 protected:
  // Writes error_ without a lock, so a context must not be shared between threads. The tile
  // workers each make their own.
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR && error_.empty()) error_.assign(msg, static_cast<std::size_t>(len));
  }

 private:
  std::string error_;
};

// Recast objects come from Recast's own allocator, so unique_ptr needs these deleters to release
// them with the matching free function on every early return.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Recast's span heights are 13-bit cell counts.
constexpr int kMaxHeightCells = (1 << 13) - 2;
// Tile and polygon ids share 22 bits of a 32-bit polygon ref (the rest is the salt).
constexpr int kRefBits = 22;
// Leaves at least 22 - 14 = 8 bits for polygons, which is 256 per tile on the largest grid.
constexpr int kMaxTileBits = 14;

bool finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Status checkSettings(const NavMeshSettings& s) {
  auto bad = [](const char* what) { return Status::fail(std::string("navmesh settings: ") + what); };
  // The comparison alone would refuse NaN but let infinity through, so isfinite is needed too.
  auto positive = [](float v) { return std::isfinite(v) && v > 0; };
  auto nonNegative = [](float v) { return std::isfinite(v) && v >= 0; };
  if (!positive(s.cellSize)) return bad("cellSize must be > 0");
  if (!positive(s.cellHeight)) return bad("cellHeight must be > 0");
  if (!nonNegative(s.agentRadius)) return bad("agentRadius must be >= 0");
  // Keeps the walkableHeight that tileConfig computes at 3 cells or more. With a cellHeight of
  // 0.25 the agent must be at least 0.75 high.
  if (!positive(s.agentHeight) || s.agentHeight < 3 * s.cellHeight) {
    return bad("agentHeight must be at least 3 cellHeight");
  }
  if (!nonNegative(s.maxClimb)) return bad("maxClimb must be >= 0");
  if (!nonNegative(s.maxSlope) || s.maxSlope >= 90) return bad("maxSlope must be in [0, 90) degrees");
  // Counted in cells, not metres: 64 cells of 0.25 make a tile 16 wide. The lower limit also keeps
  // the tile count's divisor above zero.
  if (s.tileSize < 16 || s.tileSize > 4096) return bad("tileSize must be in [16, 4096] cells");
  if (!nonNegative(s.minRegionArea) || !nonNegative(s.mergeRegionArea)) return bad("region areas must be >= 0");
  if (!nonNegative(s.maxEdgeLength) || !nonNegative(s.maxEdgeError)) return bad("edge limits must be >= 0");
  if (!nonNegative(s.detailSampleDistance) || !nonNegative(s.detailMaxError)) {
    return bad("detail settings must be >= 0");
  }
  if (!positive(s.queryExtents.x) || !positive(s.queryExtents.y) || !positive(s.queryExtents.z)) {
    return bad("queryExtents must be > 0");
  }
  return Status::ok();
}

// The whole input as one indexed triangle list with a Recast area per triangle.
struct Soup {
  // Flat x, y, z triples. tris holds three vertex numbers per triangle, not offsets into this
  // array, so readers multiply by 3.
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> mayBeFloor;  // per triangle: 0 for the faces of obstacle-only boxes
  // Empty until prepareSoup fills it, as are the bounds below; hashSoup reads neither.
  std::vector<unsigned char> areas;
  std::vector<float> bounds;  // per triangle: min x, min z, max x, max z
  float bmin[3] = {0, 0, 0};
  float bmax[3] = {0, 0, 0};
  int vertexCount() const { return static_cast<int>(verts.size() / 3); }
  int triangleCount() const { return static_cast<int>(tris.size() / 3); }
};

// The triangles the bake rasterises, as it reads them: mesh triangles first, then each box's
// 12, with whether each may become floor. Together with the settings, everything a baked
// mesh depends on.
Status gatherTriangles(const NavMeshInput& input, Soup& soup) {
  if (input.indices.size() % 3 != 0) return Status::fail("navmesh input: index count is not a multiple of 3");
  // Later steps read vertices through these indices without a check of their own.
  for (std::uint32_t i : input.indices) {
    if (i >= input.vertices.size()) {
      return Status::fail("navmesh input: index " + std::to_string(i) + " is past the " +
                          std::to_string(input.vertices.size()) + " vertices");
    }
  }
  // A NaN or infinite coordinate would spoil the overall bounds and with them the size of the tile
  // grid.
  for (const Vector3& v : input.vertices) {
    if (!finite(v)) return Status::fail("navmesh input: a vertex is not finite");
  }
  std::vector<Vector3> boxVerts;
  std::vector<std::uint32_t> boxIndices;
  for (const NavBox& box : input.boxes) {
    if (!finite(box.center) || !finite(box.size)) return Status::fail("navmesh input: a box is not finite");
    appendBoxTriangles(box, boxVerts, boxIndices);
  }
  if (input.indices.empty() && boxIndices.empty()) return Status::fail("navmesh input: no geometry");

  const std::size_t meshVerts = input.vertices.size();
  soup.verts.reserve(3 * (meshVerts + boxVerts.size()));
  // The cast gives both pointers the same const type, which the braced list needs to have a single
  // element type.
  for (const std::vector<Vector3>* list : {&input.vertices, static_cast<const std::vector<Vector3>*>(&boxVerts)}) {
    for (const Vector3& v : *list) soup.verts.insert(soup.verts.end(), {v.x, v.y, v.z});
  }
  soup.tris.reserve(input.indices.size() + boxIndices.size());
  for (std::uint32_t i : input.indices) soup.tris.push_back(static_cast<int>(i));
  // Box indices count from the first box vertex, and box vertices come after the mesh's. With 100
  // mesh vertices, box vertex 3 becomes 103.
  for (std::uint32_t i : boxIndices) soup.tris.push_back(static_cast<int>(i + meshVerts));
  soup.mayBeFloor.assign(input.indices.size() / 3, 1);
  // Twelve entries per box, in the order in which the boxes were appended, so that entry t still
  // describes triangle t.
  for (const NavBox& box : input.boxes) soup.mayBeFloor.insert(soup.mayBeFloor.end(), 12, box.walkable ? 1 : 0);
  return Status::ok();
}

// FNV-1a over explicitly little-endian values, so every machine hashes the same bytes.
class InputHasher {
 public:
  void bytes(std::string_view s) {
    for (char c : s) byte(static_cast<std::uint8_t>(c));
  }
  void u32(std::uint32_t v) {
    // Feeds the lowest byte first: 0x01020304 goes in as 04, 03, 02, 01.
    for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  // Hashes the bit pattern, so any change to a float counts, and 0.0 and -0.0 give different
  // hashes.
  void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
  std::uint64_t value() const { return h_; }

 private:
  void byte(std::uint8_t b) { h_ = (h_ ^ b) * 1099511628211ull; }
  std::uint64_t h_ = 14695981039346656037ull;
};

// Changes to the bake that change its output for the same input raise this.
constexpr std::string_view kBakeRevision = "tiptoe navmesh bake 1, recastnavigation " TIPTOE_RECAST_SOURCE_VERSION;

// The order of the values is part of the hash, so moving one changes the result for every input.
// The vertex and index lists are preceded by their lengths, which keeps the border between them
// unambiguous; mayBeFloor needs none, having one entry per triangle. buildThreads is left out
// because the baked mesh does not depend on it.
std::uint64_t hashSoup(const Soup& soup, const NavMeshSettings& s) {
  InputHasher h;
  h.bytes(kBakeRevision);
  for (float v : {s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope, s.cellSize, s.cellHeight, s.minRegionArea,
                  s.mergeRegionArea, s.maxEdgeLength, s.maxEdgeError, s.detailSampleDistance, s.detailMaxError,
                  s.queryExtents.x, s.queryExtents.y, s.queryExtents.z}) {
    h.f32(v);
  }
  h.u32(static_cast<std::uint32_t>(s.tileSize));
  h.u32(static_cast<std::uint32_t>(s.partition));
  h.u32(static_cast<std::uint32_t>(soup.verts.size()));
  for (float v : soup.verts) h.f32(v);
  h.u32(static_cast<std::uint32_t>(soup.tris.size()));
  for (int i : soup.tris) h.u32(static_cast<std::uint32_t>(i));
  for (unsigned char f : soup.mayBeFloor) h.u32(f);
  return h.value();
}

// Recast's areas (floor where flat enough and allowed to be) and the bounds the tiles need.
Status prepareSoup(const NavMeshSettings& settings, BuildContext& ctx, Soup& soup) {
  // rcMarkWalkableTriangles sets the area of triangles that are flat enough and leaves the others
  // alone, so the array must start out as not walkable.
  soup.areas.assign(static_cast<std::size_t>(soup.triangleCount()), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, settings.maxSlope, soup.verts.data(), soup.vertexCount(), soup.tris.data(),
                          soup.triangleCount(), soup.areas.data());
  // Takes the floor area away from obstacle-only boxes, whose flat tops were just marked. Their
  // triangles stay in the soup and are still rasterised, so they keep blocking the space they
  // fill.
  for (std::size_t t = 0; t < soup.areas.size(); ++t) {
    if (!soup.mayBeFloor[t]) soup.areas[t] = RC_NULL_AREA;
  }

  rcCalcBounds(soup.verts.data(), soup.vertexCount(), soup.bmin, soup.bmax);
  soup.bounds.resize(4 * static_cast<std::size_t>(soup.triangleCount()));
  for (int t = 0; t < soup.triangleCount(); ++t) {
    float* b = &soup.bounds[4 * static_cast<std::size_t>(t)];
    // Starts inside out so that the first vertex replaces all four values. A triangle (0,5,0),
    // (2,5,0), (0,5,3) ends up as 0, 0, 2, 3; height is left out because tiles divide only x and
    // z.
    b[0] = b[1] = INFINITY;
    b[2] = b[3] = -INFINITY;
    for (int k = 0; k < 3; ++k) {
      const float* v = &soup.verts[3 * static_cast<std::size_t>(soup.tris[3 * static_cast<std::size_t>(t) + k])];
      b[0] = std::min(b[0], v[0]);
      b[1] = std::min(b[1], v[2]);
      b[2] = std::max(b[2], v[0]);
      b[3] = std::max(b[3], v[2]);
    }
  }
  // With a cellHeight of 0.25, the limit of 8190 cells allows a height of 2047.5.
  if ((soup.bmax[1] - soup.bmin[1]) / settings.cellHeight > kMaxHeightCells) {
    return Status::fail("navmesh input: geometry is too tall for cellHeight " + std::to_string(settings.cellHeight));
  }
  return Status::ok();
}

// Recast's configuration for one tile, in cells, from our settings in metres.
rcConfig tileConfig(const NavMeshSettings& s, const Soup& soup) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  // Height and radius round up and climb rounds down, so the agent in cells is no smaller and no
  // better a climber than asked. With cells of 0.25, a height of 1.8 becomes 8 cells, a radius of
  // 0.6 becomes 3 and a climb of 0.9 becomes 3.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
  cfg.maxSimplificationError = s.maxEdgeError / s.cellSize;
  // Areas are divided by the area of a cell: 2 square metres with cells of 0.25 are 32 cells.
  cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
  cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (s.cellSize * s.cellSize));
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = s.tileSize;
  cfg.borderSize = cfg.walkableRadius + 3;  // room for erosion plus the region filter
  // The border is added on both sides. A tile of 64 cells with a radius of 3 has a border of 6 and
  // a grid of 76 by 76.
  cfg.width = cfg.tileSize + 2 * cfg.borderSize;
  cfg.height = cfg.tileSize + 2 * cfg.borderSize;
  // Spacing below 0.9 of a cell becomes 0, which buildTile takes as the sign to skip the detail
  // mesh.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f * s.cellSize ? 0 : s.detailSampleDistance;
  cfg.detailSampleMaxError = s.detailMaxError;
  // These are the bounds of the whole input; buildTile replaces x and z for its tile and keeps the
  // full height.
  rcVcopy(cfg.bmin, soup.bmin);
  rcVcopy(cfg.bmax, soup.bmax);
  return cfg;
}

// Builds one tile; sets *data to nullptr when the tile has nothing walkable.
Status buildTile(BuildContext& ctx, const NavMeshSettings& settings, const Soup& soup, rcConfig cfg, int tx,
                 int ty, unsigned char** data, int* dataSize) {
  *data = nullptr;
  *dataSize = 0;
  // cfg is a copy, so changing its bounds does not affect other tiles. With a tile 16 wide, a
  // border of 1.5 and the input starting at 0, tile 1 covers 14.5 to 33.5 in x, overlapping its
  // neighbours by the border.
  const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[0] = soup.bmin[0] + static_cast<float>(tx) * tileWorld - border;
  cfg.bmin[2] = soup.bmin[2] + static_cast<float>(ty) * tileWorld - border;
  cfg.bmax[0] = soup.bmin[0] + static_cast<float>(tx + 1) * tileWorld + border;
  cfg.bmax[2] = soup.bmin[2] + static_cast<float>(ty + 1) * tileWorld + border;
  // Names the step and the tile. If Recast logged no error, the reason given is lack of memory.
  auto failed = [&](const char* step) {
    std::string why = ctx.firstError().empty() ? std::string("out of memory") : ctx.firstError();
    return Status::fail("navmesh build: " + std::string(step) + " failed in tile " + std::to_string(tx) + "," +
                        std::to_string(ty) + ": " + why);
  };

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    return failed("heightfield");
  }
  bool any = false;
  for (int t = 0; t < soup.triangleCount(); ++t) {
    const float* b = &soup.bounds[4 * static_cast<std::size_t>(t)];
    // Skips triangles whose xz bounds lie wholly outside the bordered tile. One that spans several
    // tiles is rasterised in each of them, so the surface continues across the seams.
    if (b[0] > cfg.bmax[0] || b[2] < cfg.bmin[0] || b[1] > cfg.bmax[2] || b[3] < cfg.bmin[2]) continue;
    const int* tri = &soup.tris[3 * static_cast<std::size_t>(t)];
    const float* v = soup.verts.data();
    if (!rcRasterizeTriangle(&ctx, v + 3 * tri[0], v + 3 * tri[1], v + 3 * tri[2],
                             soup.areas[static_cast<std::size_t>(t)], *solid, cfg.walkableClimb)) {
      return failed("rasterize");
    }
    any = true;
  }
  // A tile without geometry is a success with no data, not an error.
  if (!any) return Status::ok();

  // This filter can make spans walkable, while the next two only take that away. They run after it
  // so that ledges and low ceilings are also refused on the spans it added.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    return failed("compact heightfield");
  }
  // The compact heightfield replaces the solid one, whose memory is released before the remaining
  // steps allocate theirs.
  solid.reset();
  // Pulls the walkable area back from walls and edges by the agent's radius, so that a path can
  // treat the agent as a point. It must come before the regions, which are built from what is
  // left.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return failed("erode");

  switch (settings.partition) {
    case NavPartition::Watershed:
      // Watershed regions grow from the distance field, so it has to exist first. The other two
      // methods do without it.
      if (!rcBuildDistanceField(&ctx, *chf)) return failed("distance field");
      if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return failed("regions");
      }
      break;
    case NavPartition::Monotone:
      if (!rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return failed("regions");
      }
      break;
    case NavPartition::Layers:
      if (!rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea)) return failed("regions");
      break;
  }

  std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    return failed("contours");
  }
  // Erosion and the region filter can remove all the floor in a tile; that too counts as an empty
  // tile.
  if (contours->nconts == 0) return Status::ok();

  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> poly(rcAllocPolyMesh());
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return failed("polygon mesh");
  if (poly->npolys == 0) return Status::ok();
  // Without sampling, Detour triangulates the polygons itself (and Recast's detail pass is
  // not safe with a zero sample distance).
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail;
  if (cfg.detailSampleDist > 0) {
    detail.reset(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
      return failed("detail mesh");
    }
  }
  // Polygons store vertex numbers in 16 bits, with 0xffff as the marker for no vertex. Detour
  // would refuse such a tile as well, but without a reason the caller can act on.
  if (poly->nverts >= 0xffff) return Status::fail("navmesh build: too many vertices in one tile; lower tileSize");

  // Moves walkability from Recast's area id into the flag that query filters test. The area must
  // be read before it is cleared, and a polygon with no flags is left out of queries.
  for (int i = 0; i < poly->npolys; ++i) {
    const bool walkable = poly->areas[i] == RC_WALKABLE_AREA;
    poly->areas[i] = 0;
    poly->flags[i] = walkable ? kWalkableFlag : 0;
  }

  dtNavMeshCreateParams params{};
  params.verts = poly->verts;
  params.vertCount = poly->nverts;
  params.polys = poly->polys;
  params.polyAreas = poly->areas;
  params.polyFlags = poly->flags;
  params.polyCount = poly->npolys;
  params.nvp = poly->nvp;
  if (detail) {
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
  }
  // Detour takes these in world units, so the settings are passed as they are and not as the
  // rounded cell counts in cfg.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.maxClimb;
  params.tileX = tx;
  params.tileY = ty;
  params.tileLayer = 0;
  // Recast took the border off these bounds when it built the contours, so they describe the tile
  // proper and not the widened area in cfg.
  rcVcopy(params.bmin, poly->bmin);
  rcVcopy(params.bmax, poly->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  // On success the buffer comes from dtAlloc and belongs to the caller until a mesh takes it over.
  if (!dtCreateNavMeshData(&params, data, dataSize)) return failed("tile data");
  return Status::ok();
}

// One slot per tile, written by the single worker that drew that tile. data is a plain owning
// pointer, so the loop that merges the tiles must either hand it to the mesh or free it.
struct TileResult {
  Status status;
  unsigned char* data = nullptr;  // dtAlloc'd Detour tile, or null for an empty tile
  int size = 0;
};

// Finds the smallest number of bits that can number count items: 1 gives 0, 5 gives 3 and 8 gives
// 3.
int bitsFor(int count) {
  int bits = 0;
  while ((1 << bits) < count) ++bits;
  return bits;
}

}  // namespace

Result<std::uint64_t> bakeInputHash(const NavMeshInput& input, const NavMeshSettings& settings) {
  if (Status s = checkSettings(settings); !s) return s;
  Soup soup;
  if (Status s = gatherTriangles(input, soup); !s) return s;
  return hashSoup(soup, settings);
}

Result<BakedMesh> buildDetourMesh(const NavMeshInput& input, const NavMeshSettings& settings) {
  using R = Result<BakedMesh>;
  if (Status s = checkSettings(settings); !s) return s;
  BuildContext ctx;
  Soup soup;
  if (Status s = gatherTriangles(input, soup); !s) return s;
  // The hash covers the gathered input as it stands before prepareSoup, the same state that
  // bakeInputHash sees, so the two agree.
  const std::uint64_t inputHash = hashSoup(soup, settings);
  if (Status s = prepareSoup(settings, ctx, soup); !s) return s;

  const rcConfig cfg = tileConfig(settings, soup);
  int gridW = 0, gridH = 0;
  rcCalcGridSize(soup.bmin, soup.bmax, cfg.cs, &gridW, &gridH);
  // Rounds up so that a partly filled tile counts: 130 cells with tiles of 64 give 193 / 64 = 3.
  // The minimum of 1 covers input with no extent on an axis, such as a single upright wall.
  const int tilesX = std::max(1, (gridW + cfg.tileSize - 1) / cfg.tileSize);
  const int tilesZ = std::max(1, (gridH + cfg.tileSize - 1) / cfg.tileSize);
  const int tileBits = bitsFor(tilesX * tilesZ);
  if (tileBits > kMaxTileBits) {
    return R::fail("navmesh build: " + std::to_string(tilesX * tilesZ) + " tiles is too many; raise tileSize or cellSize");
  }
  // Polygons get the bits the tiles leave over. A grid of 12 tiles takes 4 bits, giving 16 slots,
  // and leaves 18 bits or 262144 polygons per tile.
  const int polyBits = kRefBits - tileBits;

  dtNavMeshParams meshParams{};
  // buildTile measures tile positions from the same corner; with another origin Detour would look
  // for polygons in the wrong tiles.
  rcVcopy(meshParams.orig, soup.bmin);
  meshParams.tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
  meshParams.tileHeight = static_cast<float>(cfg.tileSize) * cfg.cs;
  meshParams.maxTiles = 1 << tileBits;
  meshParams.maxPolys = 1 << polyBits;
  DetourMeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&meshParams))) {
    return R::fail("navmesh build: cannot create the Detour mesh");
  }

  // Tiles are independent, so they are baked in parallel and then added in grid order: the
  // result does not depend on the number of threads or on which finishes first.
  const int tileCount = tilesX * tilesZ;
  // Sized once before any thread starts and never resized, so workers can write to their own slots
  // without a lock.
  std::vector<TileResult> tiles(static_cast<std::size_t>(tileCount));
  std::atomic<int> nextTile{0};
  auto work = [&] {
    BuildContext tileCtx;
    // The atomic increment gives each index to one worker only. Index 6 in a grid 4 wide is column
    // 2, row 1.
    for (int i = nextTile++; i < tileCount; i = nextTile++) {
      TileResult& t = tiles[static_cast<std::size_t>(i)];
      t.status = buildTile(tileCtx, settings, soup, cfg, i % tilesX, i / tilesX, &t.data, &t.size);
    }
  };
  int threads = settings.buildThreads > 0 ? settings.buildThreads
                                          : static_cast<int>(std::thread::hardware_concurrency());
  // hardware_concurrency may return 0, which becomes 1 here. More threads than tiles would have
  // nothing to do.
  threads = std::clamp(threads, 1, tileCount);
  std::vector<std::thread> workers;
  // Starts at 1 because the calling thread runs work itself below.
  for (int i = 1; i < threads; ++i) {
    try {
      workers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads than asked for; this one still works through the tiles
    }
  }
  work();
  // The workers refer to locals of this function, and their results may be read only after the
  // join.
  for (std::thread& w : workers) w.join();

  int polygons = 0;
  Status outcome;
  // Goes through all tiles even after a failure, because each leftover buffer has to be freed. The
  // first failure in grid order is kept, whichever thread met it first.
  for (TileResult& t : tiles) {
    if (outcome.isOk() && !t.status.isOk()) outcome = t.status;
    if (!t.data) continue;
    if (outcome.isOk()) {
      const auto* header = reinterpret_cast<const dtMeshHeader*>(t.data);
      // Polygon numbers beyond maxPolys would not fit in the bits set aside for them in a polygon
      // ref.
      if (header->polyCount > meshParams.maxPolys) {
        outcome = Status::fail("navmesh build: too many polygons in one tile; lower tileSize");
      } else if (dtStatusFailed(mesh->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
        outcome = Status::fail("navmesh build: Detour refused a tile");
      } else {
        polygons += header->polyCount;
        // Clearing the pointer keeps the dtFree below from releasing a buffer the mesh now owns.
        t.data = nullptr;  // owned by the mesh now
      }
    }
    if (t.data) dtFree(t.data);
  }
  if (!outcome.isOk()) return outcome;
  // Every tile can succeed and still be empty, for example when all surfaces are too steep.
  if (polygons == 0) return R::fail("navmesh build: the geometry has no walkable surface");
  return BakedMesh{std::move(mesh), inputHash};
}

}  // namespace eng::detail
