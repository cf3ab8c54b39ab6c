/*
 * Composes a 24-beat loop, 14.4 s long, out of note lists and small instrument functions. Each
 * part pairs an instrument with a level and its notes, whose positions count in beats from the
 * start of the loop. Background writes the harmony and tune by hand, derives the bass and shaker
 * rhythms from the bar count and roots, and hands the whole score to RenderLoop. Instruments share
 * one signature, pitch and gate, so that any of them can fill a part.
 */
#include "tools/synth/Instruments.h"
#include "tools/synth/Music.h"
#include "tools/synth/Pitch.h"
#include "tools/synth/Score.h"

namespace synth::music {
namespace {

// 100 beats a minute, six bars of four: C G Am F Dm G, the last bar leading back to the first.
constexpr int SAMPLES_PER_BEAT = SAMPLE_RATE * 60 / 100;
constexpr int BEATS_PER_BAR = 4;

Signal WarmPad(double hz, double gateSeconds) {
  // The slow 0.35 s attack and 0.9 s release blur the chord changes; the release alone lasts a
  // beat and a half at this tempo.
  return Pad({hz}, Waveform::Triangle, Envelope{0.35, 0.6, 0.7, 0.9}, gateSeconds, 1400.0);
}

Signal RoundBass(double hz, double gateSeconds) {
  ToneSpec bass;
  bass.pitch = hz;
  bass.envelope = Envelope{0.01, 0.3, 0.55, 0.15};
  bass.gateSeconds = gateSeconds;
  return Tone(bass);
}

// A soft electric-piano tone: a sine that fades like a struck key, with a brief bright top.
Signal Keys(double hz, double gateSeconds) {
  ToneSpec body;
  body.pitch = hz;
  body.envelope = Envelope{0.005, 0.7, 0.3, 0.3};
  body.gateSeconds = gateSeconds;
  Signal tone = Tone(body);
  ToneSpec top;
  top.pitch = hz * 2.0;
  top.envelope = Envelope::Percussive(0.003, 0.18);
  Signal bright = Tone(top);
  // The bright top lasts 0.183 s and the body's release alone 0.3 s, so the top ends first and the
  // note keeps the body's length.
  for (std::size_t i = 0; i < bright.size() && i < tone.size(); ++i) tone[i] += 0.3f * bright[i];
  return tone;
}

// Pitch and gate are ignored, so the zero pitch in OffBeats has no effect. The fixed seed makes
// all hits the same sound.
Signal Shaker(double, double) {
  NoiseSpec shaker;
  shaker.seed = 61;
  shaker.band = 7000.0;
  shaker.q = 1.5;
  shaker.envelope = Envelope::Percussive(0.004, 0.05);
  return Noise(shaker);
}

std::vector<ScoreNote> BassLine(const std::vector<int>& roots) {
  std::vector<ScoreNote> notes;
  for (std::size_t bar = 0; bar < roots.size(); ++bar) {
    double top = static_cast<double>(bar) * BEATS_PER_BAR;
    notes.push_back({top, 1.8, roots[bar], 1.0f});
    notes.push_back({top + 2.0, 0.9, roots[bar], 0.8f});
    // Seven semitones up is the fifth, which leads into the next bar: a C3 bar plays C3 on beats 0
    // and 2, then G3 on beat 3.
    notes.push_back({top + 3.0, 0.9, roots[bar] + 7, 0.7f});
  }
  return notes;
}

std::vector<ScoreNote> OffBeats(int bars) {
  std::vector<ScoreNote> notes;
  // Half a beat late puts each hit between two beats, the first at 0.5 and the last at 23.5 for
  // six bars.
  for (int beat = 0; beat < bars * BEATS_PER_BAR; ++beat) notes.push_back({beat + 0.5, 0.1, 0, beat % 2 ? 1.0f : 0.7f});
  return notes;
}

}  // namespace

Signal Background() {
  // Chords are turned so that neighbours share or nearly share notes; A3, for one, stays through
  // bars three to five. The bass supplies the true root.
  const std::vector<std::vector<int>> chords = {
      {Note("C4"), Note("E4"), Note("G4")}, {Note("B3"), Note("D4"), Note("G4")},
      {Note("A3"), Note("C4"), Note("E4")}, {Note("A3"), Note("C4"), Note("F4")},
      {Note("A3"), Note("D4"), Note("F4")}, {Note("B3"), Note("D4"), Note("G4")}};
  // Needs one root per chord, because the loop length is taken from the chords.
  const std::vector<int> roots = {Note("C3"), Note("G2"), Note("A2"), Note("F2"), Note("D3"), Note("G2")};
  std::vector<ScoreNote> melody = {
      {0, 1, Note("E5")},    {1, 0.5, Note("G5")},  {1.5, 0.5, Note("E5")}, {2, 1, Note("D5")},   {3, 1, Note("C5")},
      {4, 1.5, Note("D5")},  {5.5, 0.5, Note("B4")}, {6, 1, Note("G4")},    {7, 1, Note("D5")},
      {8, 1, Note("C5")},    {9, 1, Note("E5")},    {10, 1.5, Note("A5")},  {11.5, 0.5, Note("G5")},
      {12, 1, Note("F5")},   {13, 0.5, Note("E5")}, {13.5, 0.5, Note("D5")}, {14, 2, Note("C5")},
      {16, 1, Note("D5")},   {17, 1, Note("F5")},   {18, 1, Note("A5")},    {19, 0.5, Note("G5")}, {19.5, 0.5, Note("F5")},
      {20, 1, Note("E5")},   {21, 1, Note("D5")},   {22, 1, Note("B4")},    {23, 1, Note("G4")}};
  int bars = static_cast<int>(chords.size());
  LoopScore score{SAMPLES_PER_BEAT, bars * BEATS_PER_BAR, {}};
  score.parts.push_back({WarmPad, 0.16f, ChordPerBar(chords, BEATS_PER_BAR, 3.7)});
  score.parts.push_back({RoundBass, 0.55f, BassLine(roots)});
  score.parts.push_back({Keys, 0.5f, melody});
  score.parts.push_back({Shaker, 0.12f, OffBeats(bars)});
  return RenderLoop(score);
}

}  // namespace synth::music
