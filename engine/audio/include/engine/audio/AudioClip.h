// AudioClip: a named sound asset, and AudioClipRef, the handle that components keep.
// Clips are owned by the world's AudioClipLibrary (AudioService::clips()); scene data names
// them by string and the loader resolves the name once, at load.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioPcm.h"
#include "engine/core/FieldCodec.h"

namespace eng {

struct AudioClip {
  std::string name;
  float length = 0;  // seconds of sound; the null backend plays a voice for exactly this long
  std::string file;  // sound file a device backend decodes, relative to the asset folder
  // Samples a device backend plays (generated clips carry them). Null: it decodes `file`,
  // and with no file either it plays silence for `length`.
  std::shared_ptr<const AudioPcmSource> samples = nullptr;
};

// A clip of the world's library, or none. The library never removes a clip and outlives
// every component of its world, so a handle stays valid for as long as its holder lives.
class AudioClipRef {
 public:
  AudioClipRef() = default;
  AudioClipRef(std::nullptr_t) {}                   // NOLINT: implicit like a pointer
  AudioClipRef(const AudioClip* clip) : clip_(clip) {}  // NOLINT: implicit like a pointer
  const AudioClip* get() const { return clip_; }
  const AudioClip* operator->() const { return clip_; }
  explicit operator bool() const { return clip_ != nullptr; }
  bool operator==(const AudioClipRef&) const = default;
  // The clip's name; empty for none.
  std::string_view name() const { return clip_ ? std::string_view(clip_->name) : std::string_view(); }

 private:
  const AudioClip* clip_ = nullptr;
};

// In scene data a clip is its name ("door_open") or null. The name is looked up in the
// library of the current world's AudioService; an unknown name fails the load.
template <>
struct FieldCodec<AudioClipRef> {
  static std::string typeName() { return "audioclip"; }
  static Status read(const nlohmann::json& j, AudioClipRef& out, LoadContext& ctx);
  static nlohmann::json write(const AudioClipRef& clip);
};

}  // namespace eng
