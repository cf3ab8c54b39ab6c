#include <utility>

#include "tools/synth/Effects.h"
#include "tools/synth/Instruments.h"
#include "tools/synth/Mixer.h"
#include "tools/synth/Pitch.h"

namespace synth::effects {
namespace {

// The low, falling sine under every explosion; its size sets how big the blast feels.
Signal BoomBody(double fromHz, double toHz, double seconds) {
  ToneSpec body;
  body.pitch = Contour::Glide(fromHz, toHz, seconds * 0.5);
  body.envelope = Envelope::Percussive(0.003, seconds);
  return Tone(body);
}

// Rumbling debris: noise whose brightness falls as the blast dies.
Signal BoomDebris(std::uint64_t seed, double fromHz, double toHz, double seconds) {
  NoiseSpec debris;
  debris.seed = seed;
  debris.band = Contour::Glide(fromHz, toHz, seconds * 0.8);
  debris.q = 0;
  debris.envelope = Envelope::Percussive(0.002, seconds);
  return Noise(debris);
}

}  // namespace

// A heavy metal clunk and a brief fuse hiss: the bomb is on the board and live.
Signal BombArmed() {
  Track track = Track::OneShot();
  track.Add(Bell(560.0, 0.18), 0.0, 0.45f);
  track.Add(BoomBody(140.0, 65.0, 0.14), 0.0, 0.8f);
  NoiseSpec fuse;
  fuse.seed = 41;
  fuse.band = Contour::Glide(4500.0, 7000.0, 0.3);
  fuse.q = 2.0;
  fuse.envelope = Envelope{0.02, 0.05, 0.6, 0.12};
  fuse.gateSeconds = 0.2;
  track.Add(Noise(fuse), 0.05, 0.45f);
  return std::move(track).Master();
}

// The full explosion: a deep drop, a bright crack that darkens into rumble.
Signal BombExplodes() {
  Track track = Track::OneShot();
  track.Add(BoomBody(95.0, 32.0, 1.0), 0.0, 1.0f);
  track.Add(BoomDebris(42, 2200.0, 120.0, 1.15), 0.0, 2.2f);
  NoiseSpec crack;
  crack.seed = 43;
  crack.band = 2500.0;
  crack.q = 0.8;
  crack.envelope = Envelope::Percussive(0.001, 0.06);
  track.Add(Noise(crack), 0.0, 0.9f);
  return std::move(track).Master();
}

// A smaller, rounder pop: a cleared bomb is carried off rather than going off.
Signal BombCleared() {
  Track track = Track::OneShot();
  track.Add(BoomBody(170.0, 52.0, 0.4), 0.0, 1.0f);
  track.Add(BoomDebris(44, 1600.0, 200.0, 0.38), 0.0, 1.5f);
  return std::move(track).Master();
}

// A whoosh that rises and falls past the listener, over a low engine roar.
Signal RocketLaunch() {
  Track track = Track::OneShot();
  NoiseSpec whoosh;
  whoosh.seed = 45;
  whoosh.band = {{0.0, 450.0}, {0.35, 2600.0}, {0.9, 800.0}};
  whoosh.q = 1.6;
  whoosh.envelope = Envelope{0.22, 0.6, 0.0, 0.0};
  track.Add(Noise(whoosh), 0.0, 1.0f);
  NoiseSpec roar;
  roar.seed = 46;
  roar.band = 220.0;
  roar.q = 0;
  roar.envelope = Envelope{0.08, 0.7, 0.0, 0.0};
  track.Add(Noise(roar), 0.0, 1.4f);
  ToneSpec engine;
  engine.waveform = Waveform::Saw;
  engine.pitch = {{0.0, 170.0}, {0.35, 260.0}, {0.85, 150.0}};
  engine.envelope = Envelope{0.15, 0.7, 0.0, 0.0};
  engine.lowPassHz = 700.0;
  track.Add(Tone(engine), 0.0, 0.25f);
  return std::move(track).Master();
}

// Seconds flying off to the clock: a quick glassy run up with a glide of light behind it.
Signal TimeBonusLeaves() {
  Track track = Track::OneShot();
  const int run[] = {Note("A5"), Note("C6"), Note("D6"), Note("E6"), Note("G6"), Note("A6")};
  double start = 0.0;
  for (int midi : run) {
    track.Add(Bell(MidiToHz(midi), 0.3), start, 0.45f);
    start += 0.04;
  }
  ToneSpec glide;
  glide.pitch = Contour::Glide(MidiToHz(Note("A5")), MidiToHz(Note("A7")), 0.35);
  glide.envelope = Envelope{0.03, 0.42, 0.0, 0.0};
  glide.vibratoHz = 9.0;
  glide.vibratoCents = 25.0;
  track.Add(Tone(glide), 0.0, 0.18f);
  return std::move(track).Master();
}

}  // namespace synth::effects
