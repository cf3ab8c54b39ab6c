#include <utility>

#include "tools/synth/Effects.h"
#include "tools/synth/Instruments.h"
#include "tools/synth/Mixer.h"
#include "tools/synth/Pitch.h"

namespace synth::effects {

// A solid, woody thunk: a falling low sine for weight, a short body and a dull impact.
Signal PiecePlaced() {
  Track track = Track::OneShot();
  ToneSpec weight;
  weight.pitch = Contour::Glide(230.0, 72.0, 0.06);
  weight.envelope = Envelope::Percussive(0.002, 0.17);
  track.Add(Tone(weight), 0.0, 1.0f);
  ToneSpec body;
  body.waveform = Waveform::Triangle;
  body.pitch = Contour::Glide(470.0, 160.0, 0.04);
  body.envelope = Envelope::Percussive(0.001, 0.06);
  body.lowPassHz = 1800.0;
  track.Add(Tone(body), 0.0, 0.35f);
  NoiseSpec impact;
  impact.seed = 21;
  impact.band = 1300.0;
  impact.q = 0;
  impact.envelope = Envelope::Percussive(0.0008, 0.03);
  track.Add(Noise(impact), 0.0, 1.2f);
  return std::move(track).Master();
}

// Two dull, low buzzes: "no". Low-passed so it disappoints without grating.
Signal PieceRejected() {
  Track track = Track::OneShot();
  const double pitches[] = {104.0, 92.0};
  for (int i = 0; i < 2; ++i) {
    for (Waveform waveform : {Waveform::Square, Waveform::Saw}) {
      ToneSpec buzz;
      buzz.waveform = waveform;
      buzz.pitch = waveform == Waveform::Saw ? pitches[i] * 1.03 : pitches[i];
      buzz.envelope = Envelope{0.006, 0.06, 0.45, 0.035};
      buzz.gateSeconds = 0.11;
      buzz.lowPassHz = 650.0;
      track.Add(Tone(buzz), 0.155 * i, 0.5f);
    }
  }
  return std::move(track).Master();
}

// A bright upward sweep of air with a run of glassy pings on top: the lines dissolving.
Signal LinesErased() {
  Track track = Track::OneShot();
  NoiseSpec sweep;
  sweep.seed = 22;
  sweep.band = Contour::Glide(700.0, 9000.0, 0.45);
  sweep.q = 2.5;
  sweep.envelope = Envelope{0.03, 0.5, 0.0, 0.0};
  track.Add(Noise(sweep), 0.0, 0.9f);
  const int sparkle[] = {Note("C6"), Note("D6"), Note("E6"), Note("G6"), Note("A6"), Note("C7"), Note("D7")};
  float level = 0.5f;
  double start = 0.02;
  for (int midi : sparkle) {
    track.Add(Bell(MidiToHz(midi), 0.28), start, level);
    start += 0.045;
    level *= 0.88f;
  }
  return std::move(track).Master();
}

}  // namespace synth::effects
