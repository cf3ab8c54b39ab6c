/*
 * Next turns the current phase into one sample, then moves the phase on by the frequency's share
 * of a cycle per sample. Square and saw pass through EdgeCorrection, which rounds off their jumps
 * within one step on either side.
 */
#include "tools/synth/Oscillator.h"

#include <cmath>
#include <numbers>

#include "tools/synth/AudioFormat.h"

namespace synth {
namespace {

// Polynomial correction around a step of the naive waveform (phase and step in cycles).
double EdgeCorrection(double phase, double step) {
  // Just after the edge the result climbs from -1 to 0; just before it, from 0 to 1.
  if (phase < step) {
    double t = phase / step;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - step) {
    double t = (phase - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

Oscillator::Oscillator(Waveform waveform, double startPhase)
    : waveform_(waveform), phase_(startPhase - std::floor(startPhase)) {}

float Oscillator::Next(double frequencyHz) {
  double step = frequencyHz / SAMPLE_RATE;
  double value = 0.0;
  switch (waveform_) {
    case Waveform::Sine:
      value = std::sin(2.0 * std::numbers::pi * phase_);
      break;
    case Waveform::Triangle:
      value = 1.0 - 4.0 * std::abs(phase_ - 0.5);
      break;
    case Waveform::Square: {
      double half = phase_ + 0.5;
      half -= std::floor(half);
      value = (phase_ < 0.5 ? 1.0 : -1.0) + EdgeCorrection(phase_, step) - EdgeCorrection(half, step);
      break;
    }
    case Waveform::Saw:
      // At phase 0 the naive -1 less a correction of -1 gives 0, the middle of the jump.
      value = 2.0 * phase_ - 1.0 - EdgeCorrection(phase_, step);
      break;
  }
  phase_ += step;
  phase_ -= std::floor(phase_);
  return static_cast<float>(value);
}

}  // namespace synth
