/*
 * Holds one table of clips, each with its public info and the recipe that renders it. Lookups by
 * name, direct rendering and the library's lazy sources all read that table, and both ways of
 * rendering go through render(), so a clip gets the same treatment whether the asset tool or a
 * voice asks for it.
 */
#include "engine/audio/ClipSynth.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "SynthDsp.h"
#include "SynthRecipes.h"

namespace eng {
namespace {

// Rows that leave out `effect` get false and keep the level their recipe gives them, as the hums,
// the music and the wood and tile steps do.
struct Entry {
  SynthClipInfo info;
  synth::Recipe recipe;
  bool effect = false;  // a cue the player must hear over the music: lifted (synth::lift)
};

// The effects' loudest 50 ms, dBFS RMS: 10 dB over the music's -20, with their peaks under the ceiling.
constexpr float kEffectLoudestDb = -10;
constexpr float kEffectCeiling = 0.8f;

// Lengths are what the game's timing was tuned to; each recipe fills exactly its length.
constexpr std::array<Entry, 26> kClips = {{
    {{"button1", 0.12f, 1, false}, &synth::button1, true},
    {{"button2", 0.18f, 1, false}, &synth::button2, true},
    {{"openPanel", 0.25f, 1, false}, &synth::openPanel, true},
    {{"pickObj", 0.3f, 1, false}, &synth::pickObj, true},
    {{"dropObj", 0.15f, 1, false}, &synth::dropObj, true},
    {{"upgrade", 0.9f, 1, false}, &synth::upgrade, true},
    {{"swipe", 0.35f, 1, false}, &synth::swipe, true},
    {{"doorOpen", 0.85f, 1, false}, &synth::doorOpen, true},
    {{"doorClose", 0.65f, 1, false}, &synth::doorClose, true},
    {{"drawerOpen", 0.35f, 1, false}, &synth::drawerOpen, true},
    {{"drawerClose", 0.3f, 1, false}, &synth::drawerClose, true},
    {{"fridgeDoorOpen", 0.65f, 1, false}, &synth::fridgeDoorOpen, true},
    {{"fridgeDoorClose", 0.5f, 1, false}, &synth::fridgeDoorClose, true},
    {{"electricitySwitch", 0.2f, 1, false}, &synth::electricitySwitch, true},
    {{"pressButton", 0.25f, 1, false}, &synth::pressButton, true},
    {{"barking", 0.8f, 1, false}, &synth::barking, true},
    {{"footstep", 0.25f, 1, false}, &synth::footstep, true},
    {{"ovenHum", 2.0f, 1, true}, &synth::ovenHum},
    {{"stepWood", 0.2f, 1, false}, &synth::stepWood},
    {{"stepTile", 0.16f, 1, false}, &synth::stepTile},
    {{"fridgeHum", 4.0f, 1, true}, &synth::fridgeHum},
    {{"clockTick", 2.0f, 1, true}, &synth::clockTick},
    {{"tvMurmur", 4.0f, 1, true}, &synth::tvMurmur},
    {{"alertSting", 0.7f, 1, false}, &synth::alertSting, true},
    {{"music1", 16.0f, 2, true}, &synth::music1},
    {{"music2", 20.0f, 2, true}, &synth::music2},
}};

// Constant-initialised, so synthClips() works from other files' static initialisers too.
constexpr std::array<SynthClipInfo, kClips.size()> kInfos = [] {
  // Copies the info out of each row in table order, because a span needs the infos side by side
  // and the table has recipes between them.
  std::array<SynthClipInfo, kClips.size()> infos{};
  for (std::size_t i = 0; i < kClips.size(); ++i) infos[i] = kClips[i].info;
  return infos;
}();

// Lifting comes last, on the finished samples, and uses the same rate so its 50 ms window holds at
// any rate.
AudioPcm render(const Entry& e, int rate) {
  AudioPcm pcm = e.recipe(rate, static_cast<double>(e.info.length));
  if (e.effect) synth::lift(pcm.samples, rate, kEffectLoudestDb, kEffectCeiling);
  return pcm;
}

// A linear search by exact, case-sensitive name; the result points into the static table, so it
// never dangles.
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
  // Checked before any recipe runs, so recipes called from here never see a zero or negative rate.
  if (sampleRate < 8000) return Result<AudioPcm>::fail("synthesised clips need 8000 frames per second or more");
  return render(*e, sampleRate);
}

void addSynthClips(AudioClipLibrary& library) {
  for (const Entry& e : kClips) {
    // Capturing the row by reference is sound because the table has static storage and outlives
    // every source. Nothing renders until get() is called, and since the source keeps this
    // function, release() can drop the samples and have them made again.
    auto source = std::make_shared<const AudioPcmSource>([&e] { return render(e, kMixRate); });
    library.add({std::string(e.info.name), e.info.length, {}, std::move(source)});
  }
}

}  // namespace eng
