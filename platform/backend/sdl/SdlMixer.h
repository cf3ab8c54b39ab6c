#pragma once
// Sound through SDL_mixer: every voice is a mixer channel playing a clip loaded once from its
// WAV file. A clip already in the mixer's format plays straight from the mapped file, and a
// voice that pauses or stops gives its clip's pages back (a music loop waiting behind the
// other one then holds none of its megabyte). Sound is optional: when no sound device can be opened the mixer retries on SDL's
// dummy driver (which consumes audio in real time and outputs nothing), and if even that
// fails every call does nothing, so the game runs silently instead of failing.
//
// Voice ids are never reused; a voice whose channel has finished or gone to a later voice
// simply no longer plays.

#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

#include "platform/backend/sdl/MappedWave.h"
#include "platform/engine/Audio.h"

namespace sdl {

class SdlMixer {
 public:
  SdlMixer();
  ~SdlMixer();
  SdlMixer(const SdlMixer&) = delete;
  SdlMixer& operator=(const SdlMixer&) = delete;

  // Whether a device (possibly the silent dummy one) is open, and the driver's name.
  bool open() const { return open_; }
  const std::string& driver() const { return driver_; }

  int Play(const engine::AudioClip& clip, float volume, bool loop);
  void Stop(int voice);
  void Pause(int voice, bool paused);
  void SetVolume(int voice, float volume);
  bool IsPlaying(int voice) const;

 private:
  bool OpenDevice();
  struct LoadedClip {
    Mix_Chunk* chunk = nullptr;  // nullptr for files that failed
    MappedWave samples;          // empty when the clip was decoded onto the heap
  };

  Mix_Chunk* Chunk(const engine::AudioClip& clip);
  void ReleaseSamples(const Mix_Chunk* chunk) const;  // of a mapped clip; others keep theirs
  int ChannelOf(int voice) const;  // -1 when the voice no longer owns a channel
  int PlayOnFreeChannel(Mix_Chunk* chunk, bool loop);

  bool open_ = false;
  std::string driver_;
  WaveFormat format_;
  std::map<std::string, LoadedClip> clips_;  // by file
  std::vector<int> channelVoice_;            // the voice each channel last played
  std::map<int, int> voiceChannel_;
  int nextVoice_ = 1;
};

}  // namespace sdl
