#pragma once
// One voice of the sound-effect pool: an audio source that plays a single clip and, unless it
// loops, hands itself back to the pool when the clip has had time to end. Voices survive scene
// changes with the pool, so an effect started just before a scene load still plays out.

#include "platform/engine/Audio.h"
#include "platform/engine/GameObject.h"

class Sound : public engine::Component {
 public:
  // Name of the voice template; registered by RegisterTemplate.
  static inline const char* const TEMPLATE_NAME = "Sound";

  engine::AudioSource* audioSource = nullptr;

  // Plays audioClip at volume. A looping voice is kept by its caller; any other returns to the
  // pool after the clip's length.
  void PlaySound(const engine::AudioClip* audioClip, float volume, bool isLoop);

  void Awake() override;

  // The voice template: an object with an audio source and this component.
  static void RegisterTemplate();
};
