#pragma once
// Audio clips come from the "Sounds" resources by name; an AudioSource plays one clip at a
// time through the platform's mixer.

#include <string>

#include "platform/engine/GameObject.h"

namespace engine {

// A sound a platform started, as backends that keep a record of what they played report it.
struct PlayedSound {
  int voice = 0;
  std::string name;
  float volume = 1;
  bool loop = false;
  double time = 0;  // the world's unscaled time when it started
};

struct AudioClip {
  std::string name;
  std::string path;    // file in the data folder
  float length = 0;    // seconds
};

class AudioSource : public Component {
 public:
  const AudioClip* clip = nullptr;
  float volume = 1;
  bool loop = false;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;
  void set_volume(float v);

  void OnDestroy() override { Stop(); }

 private:
  int voice_ = 0;
  bool paused_ = false;
};

}  // namespace engine
