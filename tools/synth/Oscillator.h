#pragma once
// A phase-accumulating oscillator. The frequency is given per sample, so glides and vibrato
// stay continuous in phase; the square and saw are band-limited at their edges so high notes
// do not alias into hiss.

namespace synth {

enum class Waveform { Sine, Triangle, Square, Saw };

class Oscillator {
 public:
  explicit Oscillator(Waveform waveform, double startPhase = 0.0);
  // The next sample (-1..1) at the given frequency in Hz.
  float Next(double frequencyHz);

 private:
  Waveform waveform_;
  double phase_;  // in cycles, 0..1
};

}  // namespace synth
