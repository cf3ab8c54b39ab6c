#include <iterator>
#include <vector>
#include <utility>

#include "tools/synth/Effects.h"
#include "tools/synth/Instruments.h"
#include "tools/synth/Mixer.h"
#include "tools/synth/Pitch.h"

namespace synth::effects {

// A slow falling minor line, soft and a little sad, ending on a low held note.
Signal GameOver() {
  Track track = Track::OneShot();
  const int line[] = {Note("G4"), Note("Eb4"), Note("C4")};
  double start = 0.0;
  for (std::size_t i = 0; i < std::size(line); ++i) {
    bool last = i + 1 == std::size(line);
    ToneSpec note;
    note.waveform = Waveform::Triangle;
    note.pitch = MidiToHz(line[i]);
    note.envelope = Envelope{0.01, 0.15, 0.5, last ? 0.6 : 0.15};
    note.gateSeconds = last ? 0.35 : 0.16;
    note.lowPassHz = 1800.0;
    note.vibratoHz = last ? 5.0 : 0.0;
    note.vibratoCents = 12.0;
    track.Add(Tone(note), start, 0.6f);
    start += 0.22;
  }
  ToneSpec floor;
  floor.pitch = MidiToHz(Note("C3"));
  floor.envelope = Envelope{0.05, 0.2, 0.6, 0.5};
  floor.gateSeconds = 0.45;
  track.Add(Tone(floor), 0.44, 0.4f);
  return std::move(track).Master();
}

// A bright, short coin blip; it repeats every 0.287 s while the score counts up, so it ends
// well before the next one.
Signal ScoreCountTick() {
  Track track = Track::OneShot();
  track.Add(Bell(MidiToHz(Note("B6")), 0.08), 0.0, 0.6f);
  track.Add(Bell(MidiToHz(Note("E7")), 0.07), 0.035, 0.45f);
  return std::move(track).Master();
}

// A fanfare: a quick rising call, then a full major chord held under bells and sparkle.
Signal NewBest() {
  Track track = Track::OneShot();
  const int call[] = {Note("G4"), Note("C5"), Note("E5"), Note("G5")};
  double start = 0.0;
  for (int midi : call) {
    ToneSpec brass;
    brass.waveform = Waveform::Saw;
    brass.pitch = MidiToHz(midi);
    brass.envelope = Envelope{0.01, 0.06, 0.7, 0.08};
    brass.gateSeconds = 0.09;
    brass.lowPassHz = 2200.0;
    track.Add(Tone(brass), start, 0.35f);
    start += 0.11;
  }
  std::vector<double> chord;
  for (int midi : {Note("C4"), Note("G4"), Note("C5"), Note("E5"), Note("G5")}) chord.push_back(MidiToHz(midi));
  track.Add(Pad(chord, Waveform::Saw, Envelope{0.04, 0.3, 0.6, 0.5}, 0.55, 2600.0), start, 0.12f);
  track.Add(Bell(MidiToHz(Note("C6")), 0.9), start, 0.5f);
  const int sparkle[] = {Note("E7"), Note("G7"), Note("C7"), Note("A7"), Note("D7")};
  for (int midi : sparkle) {
    start += 0.07;
    track.Add(Bell(MidiToHz(midi), 0.2), start, 0.18f);
  }
  return std::move(track).Master();
}

}  // namespace synth::effects
