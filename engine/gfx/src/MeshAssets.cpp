/*
 * Turns OBJ files into engine meshes and fills a mesh library from a JSON list of names and files.
 * The list loader passes each entry through loadObj and gathers faults, so one bad mesh does not
 * stop the rest. loadObj lets tinyobj parse the text, with PaletteReader supplying the materials,
 * then checks the indices, cuts polygons into triangles and derives missing normals. One
 * PaletteReader serves a whole list, so its cache carries over from mesh to mesh. Fault messages
 * get their line number by scanning the source text again, a cost paid only on failure.
 */
#include "engine/gfx/MeshAssets.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>
#include <tiny_obj_loader.h>

#include "engine/core/FileText.h"
#include "engine/core/Log.h"

namespace eng::gfx {

namespace {

namespace fs = std::filesystem;

Result<std::string> readText(const std::string& path) {
  if (!fileExists(path)) return Result<std::string>::fail(path + ": cannot be read (no such file)");
  return readFileText(path);
}

// 1-based number of the first line for which `match(keyword, rest)` holds; 0 when none does.
template <class F>
int findLine(const std::string& text, F match) {
  std::istringstream in(text);
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    std::istringstream words(line);
    std::string keyword, rest;
    // Inner spaces survive in rest while trailing ones and a carriage return are dropped: "usemtl
    // dark red" gives "usemtl" and "dark red".
    words >> keyword >> std::ws;
    std::getline(words, rest);
    while (!rest.empty() && (rest.back() == '\r' || rest.back() == ' ')) rest.pop_back();
    // Lines are offered in file order and the scan ends at the first match, so a match function
    // may keep a count between calls.
    if (match(keyword, rest)) return n;
  }
  return 0;
}

// The line of the face'th "f" statement (0-based), which is where the reader keeps faces.
int faceLine(const std::string& text, std::size_t face) {
  std::size_t seen = 0;
  // The && keeps seen from moving on other keywords. For face 2 the first two "f" lines compare 0
  // and 1, and the third matches.
  return findLine(text, [&](const std::string& k, const std::string&) { return k == "f" && seen++ == face; });
}

std::string at(const std::string& path, int line) {
  return line > 0 ? path + ": line " + std::to_string(line) + ": " : path + ": ";
}

// MTL files by path, each parsed once however many OBJ files name it.
class PaletteReader final : public tinyobj::MaterialReader {
 public:
  // Must run before each parse: mtllib names are resolved against this folder, and a failure left
  // from the previous OBJ would otherwise be blamed on the next. The cache is kept.
  void setFolder(fs::path folder) {
    folder_ = std::move(folder);
    missing_.clear();
  }
  // The mtllib file of the last OBJ that could not be read; empty when all were.
  const std::string& missing() const { return missing_; }

  // tinyobj calls this during LoadObj for an mtllib statement. The palette is copied out of the
  // cache, so later calls find it unchanged.
  bool operator()(const std::string& file, std::vector<tinyobj::material_t>* materials, std::map<std::string, int>* byName,
                  std::string* /*warn*/, std::string* /*err*/) override {
    const std::string path = (folder_ / file).string();
    auto it = cache_.find(path);
    // A file that could not be read is cached as well, with ok false, so it is tried once and then
    // fails again for each OBJ that names it.
    if (it == cache_.end()) {
      Palette p;
      if (auto text = readText(path)) {
        std::istringstream in(text.value());
        std::string warn, err;
        tinyobj::LoadMtl(&p.byName, &p.materials, &in, &warn, &err);
        p.ok = true;
      }
      it = cache_.emplace(path, std::move(p)).first;
    }
    if (!it->second.ok) {
      missing_ = file;
      return false;
    }
    // Ids in a palette count from 0 within its own file, so they are shifted past the materials
    // already present: with 3 there, id 1 becomes 4. emplace keeps the earlier entry when a name
    // occurs twice.
    const int base = static_cast<int>(materials->size());
    materials->insert(materials->end(), it->second.materials.begin(), it->second.materials.end());
    for (const auto& [name, id] : it->second.byName) byName->emplace(name, base + id);
    return true;
  }

 private:
  struct Palette {
    std::vector<tinyobj::material_t> materials;
    std::map<std::string, int> byName;
    bool ok = false;
  };
  fs::path folder_;
  std::string missing_;
  std::map<std::string, Palette> cache_;
};

// Object-space directions in which u and v grow across a triangle; any two directions
// across the face when its texture coordinates give none.
void surfaceAxes(const Vector3 p[3], const Vector2 uv[3], Vector3 normal, Vector3& uAxis, Vector3& vAxis) {
  // Solves e1 = du1 * U + dv1 * V and e2 = du2 * U + dv2 * V for U and V. With texture coordinates
  // (0,0), (1,0), (0,1) det is 1, U is e1 and V is e2.
  const Vector3 e1 = p[1] - p[0], e2 = p[2] - p[0];
  const float du1 = uv[1].x - uv[0].x, dv1 = uv[1].y - uv[0].y, du2 = uv[2].x - uv[0].x, dv2 = uv[2].y - uv[0].y;
  const float det = du1 * dv2 - du2 * dv1;
  // det is twice the signed area in texture space. It is 0 when the three coordinates are equal or
  // in one line, and dividing by it would give no usable axes.
  if (std::fabs(det) > 1e-12f) {
    uAxis = ((e1 * dv2 - e2 * dv1) / det).normalized();
    vAxis = ((e2 * du1 - e1 * du2) / det).normalized();
    // A unit axis has squared length 1, so 0.5 leaves ample room for rounding. NaN fails the
    // comparison too and falls through to the substitute axes.
    if (uAxis.sqrLength() > 0.5f && vAxis.sqrLength() > 0.5f) return;
  }
  // The helper must not be parallel to the normal, or the cross product vanishes. A normal of
  // (0,1,0) takes the X helper and gives u = (0,0,1), v = (1,0,0).
  const Vector3 helper = std::fabs(normal.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
  uAxis = cross(helper, normal).normalized();
  vAxis = cross(normal, uAxis).normalized();
}

// Returns the first fault met, in this order: unreadable file, parse error, missing material file,
// bad face, unknown material name, no faces.
Result<MeshData> loadObj(const std::string& path, PaletteReader& palettes) {
  auto text = readText(path);
  if (!text) return text.status();
  const std::string& src = text.value();
  palettes.setFolder(fs::path(path).parent_path());

  tinyobj::attrib_t attrib;
  std::vector<tinyobj::shape_t> shapes;
  std::vector<tinyobj::material_t> materials;
  std::string warn, err;
  std::istringstream in(src);
  // Polygons kept whole, so that face k is the k-th "f" line when a fault needs its line.
  const bool parsed = tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, &in, &palettes, false, false);
  if (!parsed) {
    // The reader stops at the first face with an index of 0 or beyond the relative start.
    const auto l = err.find("line ");
    // The 5 skips "line " so that atoi starts at the digits and stops after them. Without that
    // text the line is 0, which at() leaves out.
    const int line = l == std::string::npos ? 0 : std::atoi(err.c_str() + l + 5);
    if (err.find("`f'") != std::string::npos) return Result<MeshData>::fail(at(path, line) + "a face index is 0, not a number or out of range");
    const auto eol = err.find('\n');
    return Result<MeshData>::fail(path + ": " + err.substr(0, eol));
  }
  // LoadObj can succeed although the palette reader returned false, so the reader itself is asked
  // whether a file was missing.
  if (!palettes.missing().empty()) {
    const int line = findLine(src, [](const std::string& k, const std::string&) { return k == "mtllib"; });
    return Result<MeshData>::fail(at(path, line) + "material file '" + palettes.missing() + "' cannot be read");
  }

  // The attribute arrays are flat floats. 24 position floats make 8 positions, so the valid
  // indices are 0 to 7.
  const auto positions = attrib.vertices.size() / 3, normals = attrib.normals.size() / 3, uvs = attrib.texcoords.size() / 2;
  MeshData mesh;
  // face counts across all shapes to match the "f" lines of the file, while f starts again in each
  // shape. first is the offset of the current face's corners: after a quad it moves from 0 to 4.
  std::size_t face = 0;
  for (const tinyobj::shape_t& shape : shapes) {
    const tinyobj::mesh_t& m = shape.mesh;
    std::size_t first = 0;
    for (std::size_t f = 0; f < m.num_face_vertices.size(); ++f, ++face) {
      const std::size_t corners = m.num_face_vertices[f];
      const auto fault = [&](const std::string& why) { return Result<MeshData>::fail(at(path, faceLine(src, face)) + why); };
      if (corners < 3) return fault("a face needs 3 corners, this one has " + std::to_string(corners));
      // Every corner is checked before the fan below reads the attribute arrays, which it does
      // without bounds checks. Messages add 1 because OBJ counts from 1.
      for (std::size_t c = 0; c < corners; ++c) {
        const tinyobj::index_t& ix = m.indices[first + c];
        if (ix.vertex_index < 0) return fault("a position index points before the first position");
        if (static_cast<std::size_t>(ix.vertex_index) >= positions)
          return fault("position " + std::to_string(ix.vertex_index + 1) + " is out of range (the file has " + std::to_string(positions) + ")");
        // A negative normal or texture index means the corner has none, which is allowed; only the
        // position is required.
        if (ix.normal_index >= 0 && static_cast<std::size_t>(ix.normal_index) >= normals)
          return fault("normal " + std::to_string(ix.normal_index + 1) + " is out of range (the file has " + std::to_string(normals) + ")");
        if (ix.texcoord_index >= 0 && static_cast<std::size_t>(ix.texcoord_index) >= uvs)
          return fault("texture coordinate " + std::to_string(ix.texcoord_index + 1) + " is out of range (the file has " +
                       std::to_string(uvs) + ")");
      }
      const int mat = f < m.material_ids.size() ? m.material_ids[f] : -1;
      // The size is cast to int because -1, meaning no material, would become a huge number in an
      // unsigned comparison.
      if (mat >= static_cast<int>(materials.size())) return fault("material " + std::to_string(mat) + " is out of range");
      Color color = Color::white();
      if (mat >= 0) color = {materials[static_cast<std::size_t>(mat)].diffuse[0], materials[static_cast<std::size_t>(mat)].diffuse[1],
                             materials[static_cast<std::size_t>(mat)].diffuse[2], 1};
      // A fan around the first corner.
      for (std::size_t c = 1; c + 1 < corners; ++c) {
        // A quad gives corners 0,1,2 and then 0,2,3; n corners give n - 2 triangles.
        const tinyobj::index_t ix[3] = {m.indices[first], m.indices[first + c], m.indices[first + c + 1]};
        Vector3 p[3], n[3];
        Vector2 uv[3];
        // One corner without a normal is enough to set aside those of the other two: all three
        // then take the face normal.
        bool hasNormals = true;
        for (int k = 0; k < 3; ++k) {
          const auto v = static_cast<std::size_t>(ix[k].vertex_index) * 3;
          p[k] = {attrib.vertices[v], attrib.vertices[v + 1], attrib.vertices[v + 2]};
          if (ix[k].normal_index >= 0) {
            const auto q = static_cast<std::size_t>(ix[k].normal_index) * 3;
            n[k] = Vector3{attrib.normals[q], attrib.normals[q + 1], attrib.normals[q + 2]}.normalized();
          } else {
            hasNormals = false;
          }
          if (ix[k].texcoord_index >= 0) {
            const auto t = static_cast<std::size_t>(ix[k].texcoord_index) * 2;
            uv[k] = {attrib.texcoords[t], attrib.texcoords[t + 1]};
          }
        }
        // Without normals the file's winding decides: (b - a) x (c - a) points inwards.
        Vector3 faceNormal = cross(p[2] - p[0], p[1] - p[0]).normalized();
        // Corners in one line give no direction, so straight up stands in and the vertices still
        // carry a unit normal.
        if (faceNormal.sqrLength() < 0.5f) faceNormal = {0, 1, 0};
        if (!hasNormals) n[0] = n[1] = n[2] = faceNormal;
        Vector3 uAxis, vAxis;
        surfaceAxes(p, uv, n[0], uAxis, vAxis);
        // Triangles share no vertices, since axes, colour and derived normals belong to one
        // triangle. The second triangle of a mesh starts at vertex 3.
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (int k = 0; k < 3; ++k) mesh.vertices.push_back({p[k], n[k], uv[k], uAxis, vAxis, color});
        // Only the sign of the dot product with this sum counts, so it needs no normalising. With
        // derived normals the file's own winding comes out unchanged.
        addTriangle(mesh, base, base + 1, base + 2, n[0] + n[1] + n[2]);
      }
      first += corners;
    }
  }
  // A usemtl the palettes do not have leaves its faces without a material: say which.
  for (std::istringstream w(warn); std::getline(w, warn);) {
    // The stream holds its own copy of the warnings, which lets warn serve as the line buffer.
    // Other warnings are passed over.
    const auto open = warn.find("material [ "), close = warn.find(" ] not found");
    if (open == std::string::npos || close == std::string::npos) continue;
    // 11 is the length of "material [ ". From "material [ 'red' ] not found" this cuts 'red', and
    // the next step strips the quotes so that the name can match the usemtl line.
    std::string name = warn.substr(open + 11, close - open - 11);
    if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'') name = name.substr(1, name.size() - 2);
    const int line = findLine(src, [&](const std::string& k, const std::string& rest) { return k == "usemtl" && rest == name; });
    return Result<MeshData>::fail(at(path, line) + "no material '" + name + "' in the material files");
  }
  if (mesh.indices.empty()) return Result<MeshData>::fail(path + ": no faces");
  return mesh;
}

// A box over the listed bounds, for a mesh whose file failed.
bool standIn(const nlohmann::json& entry, MeshData& out) {
  const auto vec = [&](const char* key, Vector3& v) {
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_array() || it->size() != 3) return false;
    for (const auto& x : *it)
      if (!x.is_number()) return false;
    v = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    return true;
  };
  Vector3 lo, hi;
  // Equal bounds on an axis are accepted and give a flat box; reversed ones are refused, as they
  // would turn the box inside out.
  if (!vec("min", lo) || !vec("max", hi) || hi.x < lo.x || hi.y < lo.y || hi.z < lo.z) return false;
  out = MeshLibrary::makeCube();
  // The cube spans -0.5 to 0.5, so scaling by size and adding the centre lands on the bounds. For
  // 0,0,0 to 2,4,2 the corner (0.5,0.5,0.5) goes to (1,2,1) + (1,2,1) = (2,4,2).
  const Vector3 centre = (lo + hi) * 0.5f, size = hi - lo;
  for (MeshVertex& v : out.vertices) v.position = centre + scale(v.position, size);
  return true;
}

}  // namespace

// The palette cache lives for this one call, so material files are read afresh each time.
Result<MeshData> loadObjMesh(const std::string& path) {
  PaletteReader palettes;
  return loadObj(path, palettes);
}

// A failed status does not mean nothing was loaded: meshes added before or after a fault stay in
// the library. Only a fault in the list itself ends the work before the first mesh.
Status loadMeshAssets(const std::string& assetDir, MeshLibrary& library) {
  using nlohmann::json;
  const std::string listPath = (fs::path(assetDir) / "meshes" / "meshes.json").string();
  std::vector<std::string> faults;
  const auto finish = [&]() {
    std::string all;
    for (const std::string& f : faults) {
      Log::warning("mesh assets: " + f);
      all += (all.empty() ? "" : "\n") + f;
    }
    return faults.empty() ? Status::ok() : Status::fail(all);
  };

  auto text = readText(listPath);
  if (!text) {
    faults.push_back(text.error());
    return finish();
  }
  json list;
  try {
    list = json::parse(text.value());
  } catch (const json::parse_error& e) {
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without the tag.
    std::string why = e.what();
    if (auto tag = why.find("] "); tag != std::string::npos) why = why.substr(tag + 2);
    faults.push_back(listPath + ": " + why);
    return finish();
  }
  // The order matters: contains may run only on an object, and indexing comes last because [] on a
  // non-const json object would insert a missing key.
  if (!list.is_object() || !list.contains("meshes") || !list["meshes"].is_array()) {
    faults.push_back(listPath + ": needs a \"meshes\" list");
    return finish();
  }
  PaletteReader palettes;
  const json& meshes = list["meshes"];
  for (std::size_t i = 0; i < meshes.size(); ++i) {
    const json& e = meshes[i];
    // A wrong type, a missing key and an entry that is no object all come back as an empty string,
    // so one test below covers them.
    const auto field = [&](const char* key) {
      return e.is_object() && e.contains(key) && e[key].is_string() ? e[key].get<std::string>() : std::string();
    };
    const std::string name = field("name"), file = field("file");
    if (name.empty() || file.empty()) {
      faults.push_back(listPath + ": mesh " + std::to_string(i) + ": needs a \"name\" and a \"file\" string");
      continue;
    }
    // File paths are relative to the asset folder, not to the folder of the list.
    auto mesh = loadObj((fs::path(assetDir) / file).string(), palettes);
    if (!mesh) {
      faults.push_back(mesh.error());
      MeshData box;
      // A name the library already has, such as a built-in shape, keeps its mesh instead of being
      // replaced by a box. The fault is recorded whether or not a box could be made.
      if (library.find(name) < 0 && standIn(e, box)) library.add(name, std::move(box));
      continue;
    }
    library.add(name, std::move(mesh.value()));
  }
  return finish();
}

}  // namespace eng::gfx
