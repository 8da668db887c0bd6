// AudioClipLibrary: the clips a world can play, by name. Filled from code or from a catalogue
// file before scenes that name the clips load. Owned by the AudioService.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Result.h"

namespace eng {

class AudioClipLibrary {
 public:
  // Adds a clip, or updates the clip of that name in place (handles to it stay valid).
  const AudioClip& add(AudioClip clip);
  // Adds (or updates) a clip that plays `pcm`; its length is the samples' duration.
  const AudioClip& addSamples(std::string name, AudioPcm pcm);
  const AudioClip* find(std::string_view name) const;
  std::size_t size() const { return clips_.size(); }
  // Drops the rendered samples of every clip that `unused` picks, where no voice holds them
  // and they can be rendered again on the next play (AudioPcmSource::release). The bytes freed.
  std::size_t releaseSamples(const std::function<bool(const AudioClip&)>& unused);

  // Reads a catalogue: {"clips": [{"name": "door_open", "length": 0.8, "file": "audio/door.ogg"}]}
  // ("file" optional). On an error nothing is added and the message names the file and entry.
  // A catalogue entry replaces a clip of its name whole, samples included.
  Status loadFromText(std::string_view text, std::string_view file);
  Status loadFile(const std::string& path);

 private:
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
};

}  // namespace eng
