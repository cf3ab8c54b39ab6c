/*
 * Builds four rising bell jingles from one recipe, with a row of numbers setting how rich each one
 * is. PraiseJingle lays the run first, because the chord, the sparkles and the length of the air
 * sweep are all timed from the onset of its last note. Everything is summed in one track, and
 * mastering then brings the mix to a fixed peak, so added layers change the texture and not the
 * peak level.
 */
#include <vector>
#include <utility>

#include "tools/synth/Effects.h"
#include "tools/synth/Instruments.h"
#include "tools/synth/Mixer.h"
#include "tools/synth/NoiseSource.h"
#include "tools/synth/Pitch.h"

namespace synth::effects {
namespace {

// One rising jingle; each level of praise starts higher and adds layers to the one before.
struct Praise {
  int rootMidi;
  std::vector<int> runSemitones;  // the arpeggio, from the root
  double noteSpacing;             // seconds between notes of the run
  bool chordUnderLastNote;
  int sparkles;  // high pings scattered after the run
  bool shimmer;  // a rising sweep of air under everything
};

Signal PraiseJingle(const Praise& praise) {
  Track track = Track::OneShot();
  double start = 0.0;
  for (std::size_t i = 0; i < praise.runSemitones.size(); ++i) {
    bool last = i + 1 == praise.runSemitones.size();
    track.Add(Bell(MidiToHz(praise.rootMidi + praise.runSemitones[i]), last ? 0.8 : 0.45), start, 0.55f);
    // The last note must not move start, which then still holds that note's onset: eight notes
    // 0.06 s apart leave it at 0.42.
    if (!last) start += praise.noteSpacing;
  }
  double lastNote = start;
  if (praise.chordUnderLastNote) {
    std::vector<double> triad;
    for (int semitones : {0, 4, 7, 12}) triad.push_back(MidiToHz(praise.rootMidi - 12 + semitones));
    track.Add(Pad(triad, Waveform::Triangle, Envelope{0.01, 0.2, 0.6, 0.4}, 0.3, 2500.0), lastNote, 0.22f);
  }
  NoiseSource pick(static_cast<std::uint64_t>(praise.rootMidi));
  constexpr int pentatonic[] = {0, 2, 4, 7, 9};
  for (int i = 0; i < praise.sparkles; ++i) {
    // Unit stays below 1, so the index ends at 4 and a ping lands 12 to 33 semitones above the
    // root.
    int semitones = 12 + pentatonic[static_cast<int>(pick.Unit() * 5)] + 12 * static_cast<int>(pick.Unit() * 2);
    // The jitter stays under 0.02 s, less than the 0.055 s step, so pings keep their order.
    double when = lastNote + 0.05 + 0.055 * i + 0.02 * pick.Unit();
    track.Add(Bell(MidiToHz(praise.rootMidi + semitones), 0.22), when, 0.22f);
  }
  if (praise.shimmer) {
    NoiseSpec air;
    air.seed = 31;
    air.band = Contour::Glide(1500.0, 11000.0, lastNote + 0.4);
    air.q = 3.0;
    air.envelope = Envelope{0.1, lastNote + 0.6, 0.0, 0.0};
    track.Add(Noise(air), 0.0, 0.35f);
  }
  return std::move(track).Master();
}

}  // namespace

Signal PraiseGood() { return PraiseJingle({Note("C5"), {0, 4, 7}, 0.085, false, 0, false}); }

Signal PraiseGreat() { return PraiseJingle({Note("D5"), {0, 4, 7, 12}, 0.075, true, 0, false}); }

Signal PraiseAmazing() { return PraiseJingle({Note("E5"), {0, 4, 7, 12, 16}, 0.07, true, 4, false}); }

Signal PraiseExcellent() {
  return PraiseJingle({Note("F5"), {0, 2, 4, 7, 9, 12, 16, 19}, 0.06, true, 8, true});
}

}  // namespace synth::effects
