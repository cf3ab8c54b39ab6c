/*
 * Flattens a score into one loop: beats become sample positions and seconds, each part's
 * instrument renders its notes, and the track sums them before mastering.
 */
#include "tools/synth/Score.h"

#include <cmath>
#include <utility>

#include "tools/synth/Mixer.h"
#include "tools/synth/Pitch.h"

namespace synth {

Signal RenderLoop(const LoopScore& score) {
  Track track = Track::Loop(static_cast<std::size_t>(score.samplesPerBeat) * static_cast<std::size_t>(score.beats));
  double secondsPerBeat = static_cast<double>(score.samplesPerBeat) / SAMPLE_RATE;
  for (const ScorePart& part : score.parts) {
    for (const ScoreNote& note : part.notes) {
      // Rounded, since truncation could land a sample early when the product falls just under a
      // whole number.
      auto startSample = static_cast<std::size_t>(std::lround(note.beat * score.samplesPerBeat));
      track.AddAt(part.instrument(MidiToHz(note.midi), note.beats * secondsPerBeat), startSample,
                  part.gain * note.velocity);
    }
  }
  return std::move(track).Master();
}

std::vector<ScoreNote> ChordPerBar(const std::vector<std::vector<int>>& chords, int beatsPerBar, double holdBeats) {
  std::vector<ScoreNote> notes;
  for (std::size_t bar = 0; bar < chords.size(); ++bar) {
    // With four beats per bar, bar 2 starts at beat 8; an empty chord leaves its bar silent.
    for (int midi : chords[bar]) notes.push_back({static_cast<double>(bar) * beatsPerBar, holdBeats, midi});
  }
  return notes;
}

}  // namespace synth
