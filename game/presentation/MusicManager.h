#pragma once
// Holds the two music tracks, the background music and the music of the second-chance offer,
// each on its own looping audio source, and starts them only while the music switch is on.
// Every operation acts on the source it is given. One holder lives for the whole run; a second
// copy removes itself.

#include <string>

#include "platform/engine/Audio.h"
#include "platform/engine/GameObject.h"

class MusicManager : public engine::Component {
 public:
  static inline MusicManager* instance = nullptr;

  engine::AudioSource* audioSourceBG = nullptr;
  engine::AudioSource* audioSourceSave = nullptr;

  // Starts the source at volume when music is on; otherwise does nothing.
  void Play(engine::AudioSource* audioSource, float volume);
  void Pause(engine::AudioSource* audioSource);
  void UnPause(engine::AudioSource* audioSource);
  void Stop(engine::AudioSource* audioSource);
  bool IsPlaying(engine::AudioSource* audioSource) const;

  void Awake() override;
  void OnDestroy() override;

  // The holder's object with its two tracks, given as clip resource names.
  static engine::GameObject* Spawn(const std::string& backgroundClip = "Sounds/music_bg",
                                   const std::string& secondChanceClip = "Sounds/music_save");
};
