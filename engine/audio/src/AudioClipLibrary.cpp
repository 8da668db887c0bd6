/*
 * Keeps clips by name and fills them from code, from rendered samples or from a JSON catalogue.
 * Every path ends in add(), which overwrites an existing clip in place, so references handed out
 * earlier stay valid and show the new contents. AudioService relies on those stable addresses when
 * it keys its start records by clip pointer.
 */
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/FileText.h"

#include <cassert>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

// An empty name or a negative length stops a build with asserts on; loadFromText() turns both away
// before it gets here.
const AudioClip& AudioClipLibrary::add(AudioClip clip) {
  assert(!clip.name.empty() && "an audio clip needs a name");
  assert(clip.length >= 0 && "an audio clip's length is seconds, not negative");
  auto it = clips_.find(clip.name);
  if (it != clips_.end()) {
    *it->second = std::move(clip);
    return *it->second;
  }
  // Copied first, because the clip, name included, is moved into the slot below.
  std::string key = clip.name;
  auto& slot = clips_[key];
  slot = std::make_unique<AudioClip>(std::move(clip));
  return *slot;
}

const AudioClip& AudioClipLibrary::addSamples(std::string name, AudioPcm pcm) {
  // Taken before `pcm` is moved away: 24000 mono samples at 48000 per second give 0.5.
  const auto length = static_cast<float>(pcm.seconds());
  return add({std::move(name), length, {}, std::make_shared<const AudioPcmSource>(std::move(pcm))});
}

const AudioClip* AudioClipLibrary::find(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second.get();
}

// The total counts only what release() really freed; a clip whose samples a voice still holds adds
// 0.
std::size_t AudioClipLibrary::releaseSamples(const std::function<bool(const AudioClip&)>& unused) {
  std::size_t freed = 0;
  for (const auto& [name, clip] : clips_)
    if (clip->samples && unused(*clip)) freed += clip->samples->release();
  return freed;
}

Status AudioClipLibrary::loadFromText(std::string_view text, std::string_view file) {
  using nlohmann::json;
  const std::string where(file);
  json data = json::parse(text, nullptr, false);
  if (data.is_discarded()) return Status::fail(where + ": malformed JSON");
  if (!data.is_object() || !data.contains("clips") || !data["clips"].is_array())
    return Status::fail(where + ": expected {\"clips\": [...]} at the top level");
  // Entries collect here and reach the library only once all have passed, so a bad entry leaves
  // the library as it was.
  std::vector<AudioClip> parsed;
  for (std::size_t i = 0; i < data["clips"].size(); ++i) {
    const json& e = data["clips"][i];
    const std::string at = where + ": clips[" + std::to_string(i) + "]: ";
    if (!e.is_object()) return Status::fail(at + "expected an object");
    for (auto& [key, value] : e.items())
      if (key != "name" && key != "length" && key != "file") return Status::fail(at + "unknown key \"" + key + "\"");
    if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty())
      return Status::fail(at + "needs a non-empty \"name\" string");
    if (!e.contains("length") || !e["length"].is_number() || e["length"].get<double>() < 0)
      return Status::fail(at + "needs a \"length\" in seconds, 0 or more");
    if (e.contains("file") && !e["file"].is_string()) return Status::fail(at + "\"file\" must be a string");
    parsed.push_back({e["name"].get<std::string>(), e["length"].get<float>(), e.value("file", std::string()), nullptr});
  }
  // With a repeated name the later entry wins. Catalogue clips have null samples, so they also
  // replace a synthesised clip's source.
  for (auto& c : parsed) add(std::move(c));
  return {};
}

Status AudioClipLibrary::loadFile(const std::string& path) {
  if (!fileExists(path)) return Status::fail(path + ": cannot open the clip catalogue");
  auto text = readFileText(path);
  if (!text) return text.status();
  return loadFromText(text.value(), path);
}

}  // namespace eng
