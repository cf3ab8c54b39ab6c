#pragma once
// A music loop written as a score: parts of notes on a beat grid, each part played by one
// instrument. Rendering lays every note into a loop track, so notes that ring past the end of
// the loop carry on at its start, exactly as they would when the loop plays again.

#include <functional>
#include <vector>

#include "tools/synth/AudioFormat.h"

namespace synth {

struct ScoreNote {
  double beat;   // start, from the top of the loop
  double beats;  // how long the key is held
  int midi;
  float velocity = 1.0f;
};

// Renders one note: frequency in Hz and how long it is held, in seconds.
using Instrument = std::function<Signal(double hz, double gateSeconds)>;

struct ScorePart {
  Instrument instrument;
  float gain;
  std::vector<ScoreNote> notes;
};

struct LoopScore {
  // Whole samples per beat, so every note and the loop itself start on an exact sample.
  int samplesPerBeat;
  int beats;
  std::vector<ScorePart> parts;
};

Signal RenderLoop(const LoopScore& score);

// One chord per bar, each held for holdBeats from the top of its bar.
std::vector<ScoreNote> ChordPerBar(const std::vector<std::vector<int>>& chords, int beatsPerBar, double holdBeats);

}  // namespace synth
