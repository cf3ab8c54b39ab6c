#pragma once
// An attack-decay-sustain-release amplitude curve. The attack is linear (no click as long as
// it lasts a millisecond or more); decay and release are curved like a natural fade and reach
// their target exactly, so a voice ends on true silence.

namespace synth {

struct Envelope {
  double attack = 0.002;   // seconds from 0 to 1
  double decay = 0.1;      // seconds from 1 to sustain
  double sustain = 0.0;    // level held while the gate is open
  double release = 0.05;   // seconds from the level at gate end to 0

  // A strike that rises in `attack` and dies away over `decay`, with no sustain.
  static Envelope Percussive(double attack, double decay);

  // Level at time t (seconds) of a note whose gate stays open for gateSeconds.
  double At(double t, double gateSeconds) const;
  // Seconds until the level is 0 for good.
  double Length(double gateSeconds) const;
};

}  // namespace synth
