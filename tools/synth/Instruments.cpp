/*
 * Renders voices into buffers whose length comes from the envelope, so a voice carries its whole
 * fade with it. Tone and Noise do the sample-by-sample work: source first, then filter, then
 * envelope, which lets the fade reach silence even while a filter is still ringing. Bell and Pad
 * only choose pitches and levels, then stack several Tone results into one sum.
 */
#include "tools/synth/Instruments.h"

#include <cmath>
#include <numbers>

#include "tools/synth/Filters.h"
#include "tools/synth/NoiseSource.h"

namespace synth {
namespace {

double StrikeOrGate(const Envelope& envelope, double gateSeconds) {
  // Without a gate the note stays open for attack plus decay: 0.002 and 0.13 give 0.132 s. A
  // percussive envelope has reached zero by then, so it needs no release.
  return gateSeconds > 0 ? gateSeconds : envelope.attack + envelope.decay;
}

double SecondsOf(std::size_t sample) { return static_cast<double>(sample) / SAMPLE_RATE; }

void AddInto(Signal& sum, const Signal& voice, float gain) {
  // Voices differ in length, so the sum grows to the longest one and a short voice never cuts off
  // another's tail.
  if (sum.size() < voice.size()) sum.resize(voice.size(), 0.0f);
  for (std::size_t i = 0; i < voice.size(); ++i) sum[i] += gain * voice[i];
}

}  // namespace

Signal Tone(const ToneSpec& voice) {
  double gate = StrikeOrGate(voice.envelope, voice.gateSeconds);
  Signal out(SecondsToSamples(voice.envelope.Length(gate)));
  Oscillator oscillator(voice.waveform);
  OnePoleLowPass smoothing(voice.lowPassHz > 0 ? voice.lowPassHz : SAMPLE_RATE);
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = SecondsOf(i);
    double hz = voice.pitch.At(t);
    if (voice.vibratoHz > 0) {
      // Cents are hundredths of a semitone, so the swing is a ratio and sounds equally wide at any
      // pitch: 12 cents is at most about 0.7 % either way.
      hz *= std::pow(2.0, voice.vibratoCents / 1200.0 * std::sin(2.0 * std::numbers::pi * voice.vibratoHz * t));
    }
    float sample = oscillator.Next(hz);
    if (voice.lowPassHz > 0) sample = smoothing.Process(sample);
    out[i] = sample * static_cast<float>(voice.envelope.At(t, gate));
  }
  return out;
}

Signal Noise(const NoiseSpec& voice) {
  double gate = StrikeOrGate(voice.envelope, voice.gateSeconds);
  Signal out(SecondsToSamples(voice.envelope.Length(gate)));
  NoiseSource source(voice.seed);
  BandPass band(voice.band.At(0), voice.q > 0 ? voice.q : 1.0);
  OnePoleLowPass corner(voice.band.At(0));
  OnePoleLowPass steeper(voice.band.At(0));
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = SecondsOf(i);
    float sample = source.Next();
    if (voice.q > 0) {
      band.Set(voice.band.At(t), voice.q);
      sample = band.Process(sample);
    } else {
      corner.SetCutoff(voice.band.At(t));
      steeper.SetCutoff(voice.band.At(t));
      // Two one-pole stages in a row double the slope to 12 dB per octave.
      sample = steeper.Process(corner.Process(sample));
    }
    out[i] = sample * static_cast<float>(voice.envelope.At(t, gate));
  }
  return out;
}

Signal Bell(double hz, double decaySeconds) {
  struct Partial {
    double ratio, level, decayShare;
  };
  constexpr Partial partials[] = {{1.0, 1.0, 1.0}, {2.01, 0.45, 0.6}, {3.03, 0.2, 0.4}, {4.19, 0.1, 0.25}};
  Signal sum;
  for (const Partial& partial : partials) {
    // Partials near or above half the sample rate would fold back as false tones, so they are
    // dropped. If even the first is too high, the result is an empty signal.
    if (hz * partial.ratio > SAMPLE_RATE * 0.45) continue;
    ToneSpec voice;
    voice.pitch = hz * partial.ratio;
    voice.envelope = Envelope::Percussive(0.002, decaySeconds * partial.decayShare);
    AddInto(sum, Tone(voice), static_cast<float>(partial.level));
  }
  return sum;
}

Signal Pad(const std::vector<double>& chordHz, Waveform waveform, const Envelope& envelope, double gateSeconds,
           double lowPassHz) {
  // The pair lies 11 cents apart and beats slowly, about 2.8 times a second at 440 Hz. Each half
  // is added at 0.5, so a pair peaks no higher than one voice.
  constexpr double detuneCents[] = {-6.0, 5.0};
  Signal sum;
  for (double hz : chordHz) {
    for (double cents : detuneCents) {
      ToneSpec voice;
      voice.waveform = waveform;
      voice.pitch = hz * std::pow(2.0, cents / 1200.0);
      voice.envelope = envelope;
      voice.gateSeconds = gateSeconds;
      voice.lowPassHz = lowPassHz;
      AddInto(sum, Tone(voice), 0.5f);
    }
  }
  return sum;
}

}  // namespace synth
