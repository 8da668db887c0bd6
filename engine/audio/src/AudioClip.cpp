/*
 * Saves a clip reference as the clip's name or null, and turns the name back into a reference
 * through the clip library of the current world's AudioService, so a clip must be in that library
 * before a scene that names it is loaded.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioService.h"
#include "engine/core/World.h"

namespace eng {

Status FieldCodec<AudioClipRef>::read(const nlohmann::json& j, AudioClipRef& out, LoadContext& ctx) {
  if (j.is_null()) {
    out = nullptr;
    return {};
  }
  if (!j.is_string()) return ctx.fail("expected an audio clip name or null, got " + detail::describeJson(j));
  const std::string name = j.get<std::string>();
  // The scene being loaded belongs to the current world: scenes load through World::scenes().
  World* world = World::current();
  AudioService* audio = world ? world->service<AudioService>() : nullptr;
  if (!audio) return ctx.fail("audio clip \"" + name + "\" needs an AudioService in the world to resolve it");
  const AudioClip* clip = audio->clips().find(name);
  // An unknown name fails the load and leaves out as it was.
  if (!clip) return ctx.fail("unknown audio clip \"" + name + "\"");
  out = clip;
  return {};
}

nlohmann::json FieldCodec<AudioClipRef>::write(const AudioClipRef& clip) {
  if (!clip) return nullptr;
  return std::string(clip.name());
}

}  // namespace eng
