/*
 * Turns a Detour mesh and its settings into one checksummed block of bytes and back. The writer
 * fills the payload first, because the header in front of it needs the payload's size and
 * checksum. The reader works from the outside in: header, size, checksum, settings and mesh
 * parameters, then each tile before Detour receives it. The bytes carry no field tags, so both
 * sides must visit the fields in the same order with the same types, and a change to either needs
 * a new version.
 */
#include "NavMeshBlob.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>

namespace eng::detail {
namespace {

// Writer and Reader copy values straight from and to memory, so the byte order of the machine
// becomes that of the format.
static_assert(std::endian::native == std::endian::little, "baked navmesh bytes are little-endian");

constexpr std::uint32_t kMagic = 0x564e5454;  // "TTNV"
// 1: settings, mesh parameters, tiles. 2: the same with NavMesh::builtFrom after the settings.
constexpr std::uint32_t kVersionWithoutHash = 1;
constexpr std::uint32_t kVersion = 2;
// Four 32-bit fields of 4 bytes each.
constexpr std::size_t kHeaderSize = 16;       // magic, version, payload size, checksum

// The multiplication is meant to wrap modulo 2^32, which unsigned arithmetic guarantees. Empty
// input gives the starting value.
std::uint32_t checksum(std::span<const std::uint8_t> bytes) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (std::uint8_t b : bytes) h = (h ^ b) * 16777619u;
  return h;
}

// Appends the raw bytes of each value with no padding between values. The Vector3 overload wins
// over the template and writes three separate floats, so the format does not depend on how Vector3
// is laid out.
class Writer {
 public:
  template <class T>
  void put(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof(T));
  }
  void put(Vector3 v) { put(v.x), put(v.y), put(v.z); }
  std::vector<std::uint8_t> bytes;
};

// Keeps pos_ at or below the size of the span, so the subtraction in the bounds checks cannot
// wrap. A single value that does not fit leaves both the position and the target as they were.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> b) : bytes_(b) {}
  template <class T>
  bool get(T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (bytes_.size() - pos_ < sizeof(T)) return false;
    std::memcpy(&value, bytes_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return true;
  }
  bool get(Vector3& v) { return get(v.x) && get(v.y) && get(v.z); }
  // Too few bytes give an empty span and leave the position alone, so the caller has to compare
  // the returned size with the one it asked for.
  std::span<const std::uint8_t> take(std::size_t n) {
    if (bytes_.size() - pos_ < n) return {};
    auto s = bytes_.subspan(pos_, n);
    pos_ += n;
    return s;
  }
  bool atEnd() const { return pos_ == bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// The order here is the format and must match getSettings. tileSize and partition are written as
// 32-bit integers to fix their width. buildThreads is not stored, so a loaded mesh has its default
// value.
void putSettings(Writer& w, const NavMeshSettings& s) {
  w.put(s.agentRadius), w.put(s.agentHeight), w.put(s.maxClimb), w.put(s.maxSlope);
  w.put(s.cellSize), w.put(s.cellHeight), w.put(static_cast<std::int32_t>(s.tileSize));
  w.put(s.minRegionArea), w.put(s.mergeRegionArea), w.put(s.maxEdgeLength), w.put(s.maxEdgeError);
  w.put(s.detailSampleDistance), w.put(s.detailMaxError), w.put(static_cast<std::int32_t>(s.partition));
  w.put(s.queryExtents);
}

bool getSettings(Reader& r, NavMeshSettings& s) {
  std::int32_t tileSize = 0, partition = 0;
  // The chain stops at the first value that does not fit, and its order mirrors putSettings.
  bool ok = r.get(s.agentRadius) && r.get(s.agentHeight) && r.get(s.maxClimb) && r.get(s.maxSlope) &&
            r.get(s.cellSize) && r.get(s.cellHeight) && r.get(tileSize) && r.get(s.minRegionArea) &&
            r.get(s.mergeRegionArea) && r.get(s.maxEdgeLength) && r.get(s.maxEdgeError) &&
            r.get(s.detailSampleDistance) && r.get(s.detailMaxError) && r.get(partition) && r.get(s.queryExtents);
  // The range is checked while partition is still an integer, so no value outside 0 to Layers is
  // cast to the enum.
  if (!ok || partition < 0 || partition > static_cast<std::int32_t>(NavPartition::Layers)) return false;
  s.tileSize = tileSize;
  s.partition = static_cast<NavPartition>(partition);
  return true;
}

// The size Detour's tile layout implies from the counts in its header; addTile trusts it.
std::size_t impliedTileSize(const dtMeshHeader& h) {
  // Rounds each section up to a multiple of 4 bytes, as Detour does when it lays them out; a
  // section of 10 bytes takes 12.
  auto part = [](std::size_t elem, int count) { return static_cast<std::size_t>(dtAlign4(static_cast<int>(elem) * count)); };
  // A negative count would turn into a huge size. The 0 returned instead can never match, because
  // the caller has already required at least sizeof(dtMeshHeader) bytes.
  if (h.vertCount < 0 || h.polyCount < 0 || h.maxLinkCount < 0 || h.detailMeshCount < 0 || h.detailVertCount < 0 ||
      h.detailTriCount < 0 || h.bvNodeCount < 0 || h.offMeshConCount < 0) {
    return 0;
  }
  return part(sizeof(dtMeshHeader), 1) + part(sizeof(float) * 3, h.vertCount) + part(sizeof(dtPoly), h.polyCount) +
         part(sizeof(dtLink), h.maxLinkCount) + part(sizeof(dtPolyDetail), h.detailMeshCount) +
         part(sizeof(float) * 3, h.detailVertCount) + part(4, h.detailTriCount) +
         part(sizeof(dtBVNode), h.bvNodeCount) + part(sizeof(dtOffMeshConnection), h.offMeshConCount);
}

}  // namespace

std::vector<std::uint8_t> writeNavMeshBlob(const dtNavMesh& mesh, const NavMeshSettings& settings,
                                           std::optional<std::uint64_t> builtFrom) {
  Writer w;
  putSettings(w, settings);
  if (builtFrom) w.put(*builtFrom);
  const dtNavMeshParams& params = *mesh.getParams();
  w.put(params);
  // The count goes in front of the tiles, so they are walked twice. Both loops must skip the same
  // slots, or the reader would run short or find bytes left over.
  std::uint32_t count = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (tile && tile->header && tile->dataSize > 0) ++count;
  }
  w.put(count);
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (!tile || !tile->header || tile->dataSize <= 0) continue;
    w.put(static_cast<std::uint32_t>(tile->dataSize));
    w.bytes.insert(w.bytes.end(), tile->data, tile->data + tile->dataSize);
  }

  Writer out;
  out.bytes.reserve(kHeaderSize + w.bytes.size());
  out.put(kMagic), out.put(builtFrom ? kVersion : kVersionWithoutHash);
  out.put(static_cast<std::uint32_t>(w.bytes.size()));
  out.put(checksum(w.bytes));
  out.bytes.insert(out.bytes.end(), w.bytes.begin(), w.bytes.end());
  // A member of a local object is not moved implicitly on return; without std::move the whole
  // buffer would be copied.
  return std::move(out.bytes);
}

Result<LoadedMesh> readNavMeshBlob(std::span<const std::uint8_t> bytes) {
  using R = Result<LoadedMesh>;
  Reader header(bytes);
  std::uint32_t magic = 0, version = 0, size = 0, sum = 0;
  if (!header.get(magic) || !header.get(version) || !header.get(size) || !header.get(sum)) {
    return R::fail("navmesh load: " + std::to_string(bytes.size()) + " bytes is too short for a navmesh");
  }
  if (magic != kMagic) return R::fail("navmesh load: not navmesh data");
  if (version != kVersion && version != kVersionWithoutHash) {
    return R::fail("navmesh load: data version " + std::to_string(version) + ", expected " + std::to_string(kVersionWithoutHash) +
                   " or " + std::to_string(kVersion));
  }
  // The four reads above succeeded, so there are at least 16 bytes and the subtraction cannot
  // wrap. A block of 120 bytes must state a size of 104.
  if (bytes.size() - kHeaderSize != size) return R::fail("navmesh load: data is truncated or has trailing bytes");
  const auto payload = bytes.subspan(kHeaderSize);
  if (checksum(payload) != sum) return R::fail("navmesh load: checksum mismatch, the data is corrupted");

  Reader r(payload);
  LoadedMesh loaded;
  dtNavMeshParams params{};
  std::uint32_t count = 0;
  std::uint64_t builtFrom = 0;
  // The reads must run in this order. The hash is read from version 2 bytes only; for version 1
  // the parameters follow the settings directly.
  if (!getSettings(r, loaded.settings) || (version == kVersion && !r.get(builtFrom)) || !r.get(params) ||
      !r.get(count)) {
    return R::fail("navmesh load: malformed header");
  }
  if (version == kVersion) loaded.builtFrom = builtFrom;
  // Writing !(x > 0) rather than x <= 0 also refuses NaN. The limit of 1 << 14 tiles equals the
  // builder's kMaxTileBits and bounds the tile table that init allocates.
  if (params.maxTiles <= 0 || params.maxTiles > (1 << 14) || params.maxPolys <= 0 || !(params.tileWidth > 0) ||
      !(params.tileHeight > 0) || count > static_cast<std::uint32_t>(params.maxTiles)) {
    return R::fail("navmesh load: bad mesh parameters");
  }
  loaded.mesh.reset(dtAllocNavMesh());
  if (!loaded.mesh || dtStatusFailed(loaded.mesh->init(&params))) {
    return R::fail("navmesh load: bad mesh parameters");
  }
  for (std::uint32_t t = 0; t < count; ++t) {
    std::uint32_t tileSize = 0;
    if (!r.get(tileSize)) return R::fail("navmesh load: malformed tile table");
    const auto tileBytes = r.take(tileSize);
    // A tile that runs past the payload comes back from take as an empty span. The second test
    // makes sure the header copy below stays inside the tile.
    if (tileBytes.size() != tileSize || tileSize < sizeof(dtMeshHeader)) {
      return R::fail("navmesh load: malformed tile " + std::to_string(t));
    }
    // Copied into a local because a tile can start at any offset in the payload, which need not be
    // aligned for the header.
    dtMeshHeader tileHeader;
    std::memcpy(&tileHeader, tileBytes.data(), sizeof(tileHeader));
    if (tileHeader.magic != DT_NAVMESH_MAGIC || tileHeader.version != DT_NAVMESH_VERSION ||
        impliedTileSize(tileHeader) != tileSize) {
      return R::fail("navmesh load: tile " + std::to_string(t) + " is not Detour data of this version");
    }
    // Detour keeps (and edits the links in) the buffer it is given, and frees it with dtFree.
    auto* data = static_cast<unsigned char*>(dtAlloc(tileSize, DT_ALLOC_PERM));
    if (!data) return R::fail("navmesh load: out of memory");
    std::memcpy(data, tileBytes.data(), tileSize);
    // With DT_TILE_FREE_DATA the mesh owns the buffer once addTile succeeds. On failure it still
    // belongs to this function, hence the dtFree below.
    if (dtStatusFailed(loaded.mesh->addTile(data, static_cast<int>(tileSize), DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(data);
      return R::fail("navmesh load: Detour refused tile " + std::to_string(t));
    }
  }
  // The size check on the whole block cannot notice a count lower than the number of tiles
  // present; this one does.
  if (!r.atEnd()) return R::fail("navmesh load: trailing bytes after the tiles");
  return loaded;
}

}  // namespace eng::detail
