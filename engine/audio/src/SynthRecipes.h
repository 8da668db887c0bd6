// The recipes ClipSynth renders, one function per clip: (frames per second, length in
// seconds) -> samples. Private to the synthesiser; the catalogue is in ClipSynth.cpp.
#pragma once
#include "engine/audio/AudioPcm.h"

namespace eng::synth {

using Recipe = AudioPcm (*)(int rate, double seconds);

// Interface and pick-ups (SynthSfxUi.cpp).
AudioPcm button1(int rate, double seconds);
AudioPcm button2(int rate, double seconds);
AudioPcm openPanel(int rate, double seconds);
AudioPcm pickObj(int rate, double seconds);
AudioPcm dropObj(int rate, double seconds);
AudioPcm upgrade(int rate, double seconds);
AudioPcm swipe(int rate, double seconds);

// The house (SynthSfxHouse.cpp).
AudioPcm doorOpen(int rate, double seconds);
AudioPcm doorClose(int rate, double seconds);
AudioPcm drawerOpen(int rate, double seconds);
AudioPcm drawerClose(int rate, double seconds);
AudioPcm fridgeDoorOpen(int rate, double seconds);
AudioPcm fridgeDoorClose(int rate, double seconds);
AudioPcm electricitySwitch(int rate, double seconds);
AudioPcm pressButton(int rate, double seconds);
AudioPcm barking(int rate, double seconds);
AudioPcm footstep(int rate, double seconds);
AudioPcm ovenHum(int rate, double seconds);

// The child's steps, the rooms' loops and the alert (SynthSfxRoom.cpp).
AudioPcm stepWood(int rate, double seconds);
AudioPcm stepTile(int rate, double seconds);
AudioPcm fridgeHum(int rate, double seconds);
AudioPcm clockTick(int rate, double seconds);
AudioPcm tvMurmur(int rate, double seconds);
AudioPcm alertSting(int rate, double seconds);

// Music loops (SynthMusic.cpp).
AudioPcm music1(int rate, double seconds);
AudioPcm music2(int rate, double seconds);

}  // namespace eng::synth
