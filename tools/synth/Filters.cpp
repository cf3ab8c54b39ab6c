/*
 * Runs samples one by one through recursive filters that keep their memory apart from their
 * coefficients. A new frequency recomputes the coefficients and leaves the memory alone, so a
 * sweep carries on without a restart.
 */
#include "tools/synth/Filters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/synth/AudioFormat.h"

namespace synth {
namespace {

// Keeps a swept corner below Nyquist, where the filter formulas stop making sense.
double ClampToAudible(double hz) { return std::clamp(hz, 10.0, SAMPLE_RATE * 0.45); }

}  // namespace

OnePoleLowPass::OnePoleLowPass(double cutoffHz) { SetCutoff(cutoffHz); }

void OnePoleLowPass::SetCutoff(double cutoffHz) {
  coefficient_ = 1.0 - std::exp(-2.0 * std::numbers::pi * ClampToAudible(cutoffHz) / SAMPLE_RATE);
}

float OnePoleLowPass::Process(float input) {
  state_ += coefficient_ * (input - state_);
  return static_cast<float>(state_);
}

BandPass::BandPass(double centreHz, double q) { Set(centreHz, q); }

void BandPass::Set(double centreHz, double q) {
  double w0 = 2.0 * std::numbers::pi * ClampToAudible(centreHz) / SAMPLE_RATE;
  // The floor on q keeps this division finite when q is zero.
  double alpha = std::sin(w0) / (2.0 * std::max(q, 0.05));
  double a0 = 1.0 + alpha;
  b0_ = alpha / a0;
  b2_ = -alpha / a0;
  a1_ = -2.0 * std::cos(w0) / a0;
  a2_ = (1.0 - alpha) / a0;
}

float BandPass::Process(float input) {
  // There is no x1_ term because its coefficient is zero in this band-pass; x1_ is kept to become
  // x2_ on the next sample.
  double y = b0_ * input + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = input;
  y2_ = y1_;
  y1_ = y;
  return static_cast<float>(y);
}

}  // namespace synth
