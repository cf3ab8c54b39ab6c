#pragma once
// A clip being mixed: voices are added at a start time with a gain, then the finished mix is
// mastered (DC taken out, peak brought to -1 dBFS) so every clip leaves the same headroom.
// A one-shot track grows to hold its voices; a loop track has a fixed length and wraps
// whatever runs past its end back to the start, so its seam is as smooth as any other point.

#include <cstddef>

#include "tools/synth/AudioFormat.h"

namespace synth {

inline constexpr double MASTER_PEAK_DBFS = -1.0;

class Track {
 public:
  static Track OneShot();
  static Track Loop(std::size_t lengthSamples);

  void Add(const Signal& voice, double startSeconds, float gain = 1.0f);
  void AddAt(const Signal& voice, std::size_t startSample, float gain = 1.0f);

  Signal Master() &&;

 private:
  Track(std::size_t lengthSamples, bool looping);

  Signal samples_;
  bool looping_;
};

}  // namespace synth
