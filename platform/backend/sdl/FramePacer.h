#pragma once
// Holds the loop to the engine's target frame rate when the display does not: vsync blocks in
// the present on a real screen, but off-screen drivers and virtual displays may not wait at
// all, and a fast monitor would run above the rate the game asked for. It also measures the
// real time between frames, bounded so that a stalled window does not leap the game ahead.

#include <cstdint>

namespace sdl {

class FramePacer {
 public:
  static constexpr int kDefaultFrameRate = 60;

  FramePacer();
  // Seconds since the previous call (the first call gives one frame at the target rate).
  double BeginFrame(int targetFrameRate);
  // Sleeps away what is left of the frame that BeginFrame started.
  void EndFrame(int targetFrameRate);

  static double FrameSeconds(int targetFrameRate);

 private:
  double Now() const;

  std::uint64_t frequency_;
  double frameStart_ = -1;
};

}  // namespace sdl
