#include <utility>

#include "tools/synth/Effects.h"
#include "tools/synth/Instruments.h"
#include "tools/synth/Mixer.h"

namespace synth::effects {

// Short and soft: it answers every button and must never tire the ear.
Signal ButtonClick() {
  Track track = Track::OneShot();
  ToneSpec body;
  body.pitch = Contour::Glide(1900.0, 1250.0, 0.02);
  body.envelope = Envelope::Percussive(0.001, 0.04);
  track.Add(Tone(body), 0.0, 0.6f);
  NoiseSpec tap;
  tap.seed = 11;
  tap.band = 3200.0;
  tap.q = 1.5;
  tap.envelope = Envelope::Percussive(0.0005, 0.012);
  track.Add(Noise(tap), 0.0, 0.9f);
  return std::move(track).Master();
}

// A small downward pop, the panel folding away.
Signal PanelClose() {
  Track track = Track::OneShot();
  ToneSpec pop;
  pop.pitch = Contour::Glide(950.0, 380.0, 0.09);
  pop.envelope = Envelope::Percussive(0.002, 0.13);
  track.Add(Tone(pop), 0.0, 0.7f);
  NoiseSpec air;
  air.seed = 12;
  air.band = Contour::Glide(2400.0, 700.0, 0.12);
  air.q = 1.2;
  air.envelope = Envelope::Percussive(0.01, 0.11);
  track.Add(Noise(air), 0.0, 0.8f);
  return std::move(track).Master();
}

// Air falling in pitch, then a soft landing as board and tray settle.
Signal BoardSlideIn() {
  Track track = Track::OneShot();
  NoiseSpec whoosh;
  whoosh.seed = 13;
  whoosh.band = Contour::Glide(3200.0, 450.0, 0.42);
  whoosh.q = 1.3;
  whoosh.envelope = Envelope{0.16, 0.3, 0.0, 0.0};
  track.Add(Noise(whoosh), 0.0, 1.0f);
  ToneSpec landing;
  landing.pitch = Contour::Glide(150.0, 58.0, 0.08);
  landing.envelope = Envelope::Percussive(0.003, 0.18);
  track.Add(Tone(landing), 0.34, 0.55f);
  return std::move(track).Master();
}

// The mirror of the slide-in: air rising as the board lifts away, with a faint tone under it.
Signal BoardSlideOut() {
  Track track = Track::OneShot();
  NoiseSpec whoosh;
  whoosh.seed = 14;
  whoosh.band = Contour::Glide(420.0, 3600.0, 0.45);
  whoosh.q = 1.3;
  whoosh.envelope = Envelope{0.25, 0.25, 0.0, 0.0};
  track.Add(Noise(whoosh), 0.0, 1.0f);
  ToneSpec lift;
  lift.waveform = Waveform::Triangle;
  lift.pitch = Contour::Glide(300.0, 620.0, 0.45);
  lift.envelope = Envelope{0.2, 0.28, 0.0, 0.0};
  lift.lowPassHz = 1500.0;
  track.Add(Tone(lift), 0.0, 0.2f);
  return std::move(track).Master();
}

}  // namespace synth::effects
