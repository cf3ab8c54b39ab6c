/*
 * Composes a tense 24-beat loop, 12 s long, in which steady pulses in the bass, clock and
 * heartbeat run under a slow pad and a tune. The helper functions turn bar counts and roots into
 * repeating patterns, while chords and melody are written out in SecondChance. Their positions
 * count in beats, so the tempo constant can change without touching the notes, though envelope
 * times stay in seconds. RenderLoop receives the finished score with all five parts.
 */
#include "tools/synth/Instruments.h"
#include "tools/synth/Music.h"
#include "tools/synth/Pitch.h"
#include "tools/synth/Score.h"

namespace synth::music {
namespace {

// 120 beats a minute, six bars of four in A minor: Am F Dm E Am E. The major E with its G#
// keeps pulling towards home, and a clock ticks over a heartbeat: time is running out.
constexpr int SAMPLES_PER_BEAT = SAMPLE_RATE * 60 / 120;
constexpr int BEATS_PER_BAR = 4;

Signal DarkPad(double hz, double gateSeconds) {
  // The 900 Hz low-pass takes most of the edge off the saw wave, keeping the pad dark beneath the
  // lead.
  return Pad({hz}, Waveform::Saw, Envelope{0.25, 0.5, 0.7, 0.7}, gateSeconds, 900.0);
}

Signal PulseBass(double hz, double gateSeconds) {
  ToneSpec bass;
  bass.waveform = Waveform::Square;
  bass.pitch = hz;
  // The short release keeps the pulse separate: 0.35 beats is 0.175 s, and 0.04 s more still ends
  // before the next eighth at 0.25 s.
  bass.envelope = Envelope{0.003, 0.1, 0.4, 0.04};
  bass.gateSeconds = gateSeconds;
  bass.lowPassHz = 520.0;
  return Tone(bass);
}

Signal Lead(double hz, double gateSeconds) {
  ToneSpec lead;
  lead.waveform = Waveform::Triangle;
  lead.pitch = hz;
  lead.envelope = Envelope{0.02, 0.25, 0.6, 0.2};
  lead.gateSeconds = gateSeconds;
  lead.lowPassHz = 2600.0;
  lead.vibratoHz = 5.5;
  lead.vibratoCents = 10.0;
  return Tone(lead);
}

// Pitch picks the tick (high) or the tock (low) of the clock.
Signal Clock(double hz, double) {
  NoiseSpec tick;
  tick.seed = 71;
  // The pitch becomes the centre of a noise band, and the high q makes that band narrow enough to
  // be heard as high or low.
  tick.band = hz;
  tick.q = 6.0;
  tick.envelope = Envelope::Percussive(0.0005, 0.03);
  return Noise(tick);
}

// Both arguments are ignored: the thud has its own pitch drop and length, so the notes in
// Heartbeats only place it and set its strength.
Signal Heartbeat(double, double) {
  ToneSpec beat;
  beat.pitch = Contour::Glide(110.0, 45.0, 0.08);
  beat.envelope = Envelope::Percussive(0.003, 0.22);
  return Tone(beat);
}

std::vector<ScoreNote> EighthNoteBass(const std::vector<int>& roots) {
  std::vector<ScoreNote> notes;
  for (std::size_t bar = 0; bar < roots.size(); ++bar) {
    for (int eighth = 0; eighth < 2 * BEATS_PER_BAR; ++eighth) {
      // The third and seventh eighths jump an octave, so an A1 bar runs A1 A1 A2 A1 twice. Even
      // eighths are louder and mark the beat.
      int midi = roots[bar] + (eighth % 4 == 2 ? 12 : 0);
      notes.push_back({static_cast<double>(bar) * BEATS_PER_BAR + eighth * 0.5, 0.35, midi, eighth % 2 ? 0.75f : 1.0f});
    }
  }
  return notes;
}

std::vector<ScoreNote> TickTock(int bars) {
  std::vector<ScoreNote> notes;
  for (int beat = 0; beat < bars * BEATS_PER_BAR; ++beat) {
    // Even beats get the higher tick. The total number of beats is even, so the loop ends on a
    // tock and the alternation continues across the seam.
    notes.push_back({static_cast<double>(beat), 0.1, beat % 2 ? Note("D7") : Note("G7")});
  }
  return notes;
}

// Lub-dub on the first and third beat.
std::vector<ScoreNote> Heartbeats(int bars) {
  std::vector<ScoreNote> notes;
  for (int beat = 0; beat < bars * BEATS_PER_BAR; beat += 2) {
    notes.push_back({static_cast<double>(beat), 0.1, 0, 1.0f});
    // The second thud comes 0.3 beats later, 0.15 s at this tempo, and softer. The first one lasts
    // 0.223 s, so the two overlap slightly.
    notes.push_back({beat + 0.3, 0.1, 0, 0.6f});
  }
  return notes;
}

}  // namespace

Signal SecondChance() {
  // A3 is held through the first three bars, then slips to G#3 for the E chord. The last chord
  // leaves out its root, which the bass plays.
  const std::vector<std::vector<int>> chords = {
      {Note("A3"), Note("C4"), Note("E4")},  {Note("A3"), Note("C4"), Note("F4")},
      {Note("A3"), Note("D4"), Note("F4")},  {Note("G#3"), Note("B3"), Note("E4")},
      {Note("A3"), Note("C4"), Note("E4")},  {Note("G#3"), Note("B3"), Note("D4")}};
  // One root per chord, in the same order, or bass and harmony drift apart.
  const std::vector<int> roots = {Note("A1"), Note("F1"), Note("D2"), Note("E2"), Note("A1"), Note("E2")};
  // Each bar adds up to four beats. The tune ends on G#4, a semitone below A, so it wants to
  // resolve as the loop returns to A minor.
  std::vector<ScoreNote> melody = {
      {0, 1.5, Note("E5")},  {1.5, 0.5, Note("A4")}, {2, 1, Note("C5")},    {3, 1, Note("B4")},
      {4, 1.5, Note("A4")},  {5.5, 0.5, Note("C5")}, {6, 1, Note("F5")},    {7, 1, Note("E5")},
      {8, 1.5, Note("D5")},  {9.5, 0.5, Note("F5")}, {10, 1, Note("A5")},   {11, 1, Note("F5")},
      {12, 1, Note("E5")},   {13, 1, Note("G#4")},   {14, 1, Note("B4")},   {15, 1, Note("D5")},
      {16, 1, Note("C5")},   {17, 1, Note("E5")},    {18, 1.5, Note("A5")}, {19.5, 0.5, Note("G#5")},
      {20, 1, Note("E5")},   {21, 1, Note("D5")},    {22, 1, Note("B4")},   {23, 1, Note("G#4")}};
  // The bar count drives the loop length, the clock and the heartbeat together, so these stay in
  // step when chords are added.
  int bars = static_cast<int>(chords.size());
  LoopScore score{SAMPLES_PER_BEAT, bars * BEATS_PER_BAR, {}};
  score.parts.push_back({DarkPad, 0.13f, ChordPerBar(chords, BEATS_PER_BAR, 3.8)});
  score.parts.push_back({PulseBass, 0.4f, EighthNoteBass(roots)});
  score.parts.push_back({Lead, 0.4f, melody});
  score.parts.push_back({Clock, 0.25f, TickTock(bars)});
  score.parts.push_back({Heartbeat, 0.5f, Heartbeats(bars)});
  return RenderLoop(score);
}

}  // namespace synth::music
