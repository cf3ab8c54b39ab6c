/*
 * Computes a note's loudness at a given time from the curve and the gate length alone, with no
 * state between calls, so times may be asked for in any order.
 */
#include "tools/synth/Envelope.h"

#include <algorithm>

namespace synth {
namespace {

double Fade(double x) {
  double rest = 1.0 - std::clamp(x, 0.0, 1.0);
  return rest * rest * rest;
}

double OpenGateLevel(const Envelope& envelope, double t) {
  if (t < envelope.attack) return t / envelope.attack;
  double intoDecay = t - envelope.attack;
  if (envelope.decay <= 0) return envelope.sustain;
  return envelope.sustain + (1.0 - envelope.sustain) * Fade(intoDecay / envelope.decay);
}

}  // namespace

Envelope Envelope::Percussive(double attack, double decay) {
  return Envelope{attack, decay, 0.0, 0.0};
}

double Envelope::At(double t, double gateSeconds) const {
  if (t < 0) return 0.0;
  if (t < gateSeconds) return OpenGateLevel(*this, t);
  if (release <= 0) return 0.0;
  // Release starts from the level reached when the gate closed, so a gate cut short does not jump:
  // attack 0.01 with gate 0.005 fades from 0.5.
  return OpenGateLevel(*this, gateSeconds) * Fade((t - gateSeconds) / release);
}

double Envelope::Length(double gateSeconds) const { return gateSeconds + std::max(release, 0.0); }

}  // namespace synth
