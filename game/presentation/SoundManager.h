#pragma once
// The one call for sound effects. It has no state: it obeys the sound switch, takes a voice
// from the pool and plays the named clip on it once, so overlapping effects never cut each
// other off. A name without a clip plays nothing.

#include <string>

class SoundManager {
 public:
  SoundManager() = delete;

  static void PlaySound(const std::string& name, float volume);
};
