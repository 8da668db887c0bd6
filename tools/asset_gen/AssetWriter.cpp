/*
 * Builds the whole asset folder in a fixed order: the readme, sounds, meshes with their palette,
 * images and last manifest.json. The steps make their bytes in memory and pass them to one Writer,
 * which touches the disk only where the content differs and records path and size for the
 * manifest. The first failure is returned at once, so a run that stops early leaves the manifest
 * as it was. JSON objects keep their keys in insertion order.
 */
#include "AssetWriter.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

#include "AssetReadme.h"
#include "Images.h"
#include "Models.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/WavWriter.h"

namespace assetgen {
namespace {

using Json = nlohmann::ordered_json;

class Writer {
 public:
  explicit Writer(std::filesystem::path dir) : dir_(std::move(dir)) {}

  // Records the file even when it was already up to date, so written() lists the full set and not
  // just what changed. The path is joined to dir_ for writing but recorded as given.
  eng::Status put(const std::string& path, const std::string& bytes) {
    const std::filesystem::path full = dir_ / path;
    std::error_code ec;
    std::filesystem::create_directories(full.parent_path(), ec);
    if (ec) return eng::Status::fail(full.parent_path().string() + ": cannot create the folder (" + ec.message() + ")");
    if (!same(full, bytes)) {
      std::ofstream out(full, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      // Closing flushes the buffer, so the check below also catches a write that fails only at
      // that point, besides a failed open.
      out.close();
      if (!out) return eng::Status::fail(full.string() + ": cannot write");
    }
    written_.push_back({path, bytes.size()});
    return {};
  }
  eng::Status put(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    return put(path, std::string(bytes.begin(), bytes.end()));
  }
  const std::vector<WrittenFile>& written() const { return written_; }

 private:
  // Compares sizes first, so a file of another length is never read. A missing file or a failed
  // size query counts as different, which leads to a write.
  static bool same(const std::filesystem::path& file, const std::string& bytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) != bytes.size()) return false;
    std::ifstream in(file, std::ios::binary);
    const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return old == bytes;
  }

  std::filesystem::path dir_;
  std::vector<WrittenFile> written_;
};

// Seconds as written in JSON: to the microsecond, so 0.12 reads 0.12.
double seconds(float s) { return std::round(static_cast<double>(s) * 1e6) / 1e6; }
// Four decimals, as in the OBJ text, so 0.7f reads 0.7 and not 0.699999988.
Json vec(Vector3 v) {
  const auto r = [](float x) { return std::round(static_cast<double>(x) * 1e4) / 1e4; };
  return Json::array({r(v.x), r(v.y), r(v.z)});
}

eng::Status writeSounds(Writer& w) {
  Json clips = Json::array();
  for (const eng::SynthClipInfo& info : eng::synthClips()) {
    auto pcm = eng::synthesizeClip(info.name);
    if (!pcm) return pcm.status();
    const std::string file = "audio/" + std::string(info.name) + ".wav";
    if (auto st = w.put(file, eng::encodeWav(pcm.value())); !st) return st;
    clips.push_back({{"name", info.name}, {"length", seconds(info.length)}, {"file", file}});
  }
  return w.put("audio/clips.json", Json{{"clips", clips}}.dump(2) + "\n");
}

eng::Status writeMeshes(Writer& w) {
  std::ostringstream mtl;
  writeMtl(mtl);
  if (auto st = w.put("meshes/palette.mtl", mtl.str()); !st) return st;
  Json index = Json::array();
  const auto add = [&](const std::vector<Mesh>& meshes, const char* kind) -> eng::Status {
    for (const Mesh& m : meshes) {
      std::ostringstream obj;
      m.writeObj(obj, "palette.mtl");
      // The name alone picks the file, so it must be unique across furniture and figures: a second
      // mesh of that name would overwrite the first, yet both would be indexed.
      const std::string file = "meshes/" + m.name() + ".obj";
      if (auto st = w.put(file, obj.str()); !st) return st;
      index.push_back({{"name", m.name()}, {"kind", kind}, {"file", file}, {"triangles", m.triangleCount()},
                       {"min", vec(m.min())}, {"max", vec(m.max())}});
    }
    return {};
  };
  if (auto st = add(furnitureMeshes(), "furniture"); !st) return st;
  if (auto st = add(figureMeshes(), "figure"); !st) return st;
  const Json doc = {{"units", "metres"}, {"up", "+Y"}, {"forward", "+Z"}, {"meshes", index}};
  return w.put("meshes/meshes.json", doc.dump(2) + "\n");
}

eng::Status writeImages(Writer& w) {
  for (auto make : {&surfaceTextures, &avatarImages, &iconImages, &uiImages})
    for (const Image& img : make())
      if (auto st = w.put(img.path, img.canvas.png()); !st) return st;
  return {};
}

}  // namespace

eng::Result<std::vector<WrittenFile>> writeAssets(const std::filesystem::path& dir) {
  Writer w(dir);
  if (auto st = w.put("README.md", std::string(assetReadme())); !st) return st;
  if (auto st = writeSounds(w); !st) return st;
  if (auto st = writeMeshes(w); !st) return st;
  if (auto st = writeImages(w); !st) return st;
  Json files = Json::array();
  for (const WrittenFile& f : w.written()) files.push_back({{"path", f.path}, {"bytes", f.bytes}});
  std::vector<WrittenFile> all = w.written();
  // The manifest cannot list itself, because its size depends on its own text. It is added only to
  // the returned list, as the last entry.
  Writer manifest(dir);
  const std::string text = Json{{"tool", "tiptoe_assets"}, {"files", files}}.dump(2) + "\n";
  if (auto st = manifest.put("manifest.json", text); !st) return st;
  all.push_back({"manifest.json", text.size()});
  return all;
}

}  // namespace assetgen
