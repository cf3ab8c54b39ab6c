#pragma once
// The two filters the recipes shape their sounds with. Both take a new corner or centre
// frequency at any sample, so a sweep is just a changing argument.

namespace synth {

// Gentle 6 dB/octave low-pass: takes the edge off bright waveforms and noise.
class OnePoleLowPass {
 public:
  explicit OnePoleLowPass(double cutoffHz);
  void SetCutoff(double cutoffHz);
  float Process(float input);

 private:
  double coefficient_ = 0;
  double state_ = 0;
};

// Resonant band-pass with 0 dB at its centre and nothing at DC: turns noise into whooshes,
// hiss and ticks. Higher q gives a narrower, more pitched band.
class BandPass {
 public:
  BandPass(double centreHz, double q);
  void Set(double centreHz, double q);
  float Process(float input);

 private:
  double b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace synth
