#include <utility>

#include "tools/synth/Effects.h"
#include "tools/synth/Instruments.h"
#include "tools/synth/Mixer.h"

namespace synth::effects {

// A quiet woody tick, once a second: present without nagging.
Signal CountdownTick() {
  Track track = Track::OneShot();
  NoiseSpec wood;
  wood.seed = 51;
  wood.band = 2600.0;
  wood.q = 5.0;
  wood.envelope = Envelope::Percussive(0.0005, 0.025);
  track.Add(Noise(wood), 0.0, 1.0f);
  ToneSpec knock;
  knock.pitch = 1480.0;
  knock.envelope = Envelope::Percussive(0.001, 0.03);
  track.Add(Tone(knock), 0.0, 0.25f);
  return std::move(track).Master();
}

// The tick with an urgent double beep: ten seconds left, and again every few seconds after.
Signal CountdownWarning() {
  Track track = Track::OneShot();
  track.Add(CountdownTick(), 0.0, 0.5f);
  for (double start : {0.0, 0.13}) {
    ToneSpec beep;
    beep.waveform = Waveform::Square;
    beep.pitch = 1046.5;
    beep.envelope = Envelope{0.003, 0.04, 0.6, 0.03};
    beep.gateSeconds = 0.07;
    beep.lowPassHz = 3000.0;
    track.Add(Tone(beep), start, 0.5f);
  }
  return std::move(track).Master();
}

}  // namespace synth::effects
