#include "engine/audio/ClipSynth.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "SynthRecipes.h"

namespace eng {
namespace {

struct Entry {
  SynthClipInfo info;
  synth::Recipe recipe;
};

// Lengths are what the game's timing was tuned to; each recipe fills exactly its length.
constexpr std::array<Entry, 26> kClips = {{
    {{"button1", 0.12f, 1, false}, &synth::button1},
    {{"button2", 0.18f, 1, false}, &synth::button2},
    {{"openPanel", 0.25f, 1, false}, &synth::openPanel},
    {{"pickObj", 0.3f, 1, false}, &synth::pickObj},
    {{"dropObj", 0.15f, 1, false}, &synth::dropObj},
    {{"upgrade", 0.9f, 1, false}, &synth::upgrade},
    {{"swipe", 0.35f, 1, false}, &synth::swipe},
    {{"doorOpen", 0.85f, 1, false}, &synth::doorOpen},
    {{"doorClose", 0.65f, 1, false}, &synth::doorClose},
    {{"drawerOpen", 0.35f, 1, false}, &synth::drawerOpen},
    {{"drawerClose", 0.3f, 1, false}, &synth::drawerClose},
    {{"fridgeDoorOpen", 0.65f, 1, false}, &synth::fridgeDoorOpen},
    {{"fridgeDoorClose", 0.5f, 1, false}, &synth::fridgeDoorClose},
    {{"electricitySwitch", 0.2f, 1, false}, &synth::electricitySwitch},
    {{"pressButton", 0.25f, 1, false}, &synth::pressButton},
    {{"barking", 0.8f, 1, false}, &synth::barking},
    {{"footstep", 0.25f, 1, false}, &synth::footstep},
    {{"ovenHum", 2.0f, 1, true}, &synth::ovenHum},
    {{"stepWood", 0.2f, 1, false}, &synth::stepWood},
    {{"stepTile", 0.16f, 1, false}, &synth::stepTile},
    {{"fridgeHum", 4.0f, 1, true}, &synth::fridgeHum},
    {{"clockTick", 2.0f, 1, true}, &synth::clockTick},
    {{"tvMurmur", 4.0f, 1, true}, &synth::tvMurmur},
    {{"alertSting", 0.7f, 1, false}, &synth::alertSting},
    {{"music1", 16.0f, 2, true}, &synth::music1},
    {{"music2", 20.0f, 2, true}, &synth::music2},
}};

// Constant-initialised, so synthClips() works from other files' static initialisers too.
constexpr std::array<SynthClipInfo, kClips.size()> kInfos = [] {
  std::array<SynthClipInfo, kClips.size()> infos{};
  for (std::size_t i = 0; i < kClips.size(); ++i) infos[i] = kClips[i].info;
  return infos;
}();

const Entry* findEntry(std::string_view name) {
  for (const Entry& e : kClips)
    if (e.info.name == name) return &e;
  return nullptr;
}

}  // namespace

std::span<const SynthClipInfo> synthClips() { return kInfos; }

const SynthClipInfo* findSynthClip(std::string_view name) {
  const Entry* e = findEntry(name);
  return e ? &e->info : nullptr;
}

Result<AudioPcm> synthesizeClip(std::string_view name, int sampleRate) {
  const Entry* e = findEntry(name);
  if (!e) return Result<AudioPcm>::fail("no synthesised clip is called \"" + std::string(name) + "\"");
  if (sampleRate < 8000) return Result<AudioPcm>::fail("synthesised clips need 8000 frames per second or more");
  return e->recipe(sampleRate, static_cast<double>(e->info.length));
}

void addSynthClips(AudioClipLibrary& library) {
  for (const Entry& e : kClips) {
    const synth::Recipe recipe = e.recipe;
    const double seconds = e.info.length;
    auto source = std::make_shared<const AudioPcmSource>([recipe, seconds] { return recipe(kMixRate, seconds); });
    library.add({std::string(e.info.name), e.info.length, {}, std::move(source)});
  }
}

}  // namespace eng
