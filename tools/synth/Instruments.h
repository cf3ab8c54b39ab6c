#pragma once
// The few sound sources every recipe is built from: a pitched tone, filtered noise, a bell and
// a chord pad. Each renders one voice, from its first sample to the end of its release, ready
// to be added to a track.

#include <cstdint>
#include <vector>

#include "tools/synth/AudioFormat.h"
#include "tools/synth/Contour.h"
#include "tools/synth/Envelope.h"
#include "tools/synth/Oscillator.h"

namespace synth {

struct ToneSpec {
  Waveform waveform = Waveform::Sine;
  Contour pitch = 440.0;
  Envelope envelope;
  double gateSeconds = 0;  // 0: a strike, the gate closes when the decay ends
  double lowPassHz = 0;    // 0: unfiltered
  double vibratoHz = 0;
  double vibratoCents = 0;
};
Signal Tone(const ToneSpec& voice);

struct NoiseSpec {
  std::uint64_t seed = 1;
  // Band-pass centre; when q is 0, the corner of a two-pole low-pass, steep enough to keep a
  // rumble dark.
  Contour band = 1000.0;
  double q = 1.0;
  Envelope envelope;
  double gateSeconds = 0;  // 0: a strike, as for ToneSpec
};
Signal Noise(const NoiseSpec& voice);

// A struck metal bar: a few slightly stretched partials, the higher ones dying first.
Signal Bell(double hz, double decaySeconds);

// Several tones held together, each voice a little detuned so the chord shimmers.
Signal Pad(const std::vector<double>& chordHz, Waveform waveform, const Envelope& envelope, double gateSeconds,
           double lowPassHz);

}  // namespace synth
