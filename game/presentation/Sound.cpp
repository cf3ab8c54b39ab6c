/*
 * Plays one clip on the voice's audio source and arranges its return to the pool, so a caller can
 * start an effect and forget it.
 */
#include "game/presentation/Sound.h"

#include "game/presentation/PoolsSound.h"
#include "platform/engine/World.h"

void Sound::Awake() { engine::GameObject::DontDestroyOnLoad(gameObject()); }

void Sound::PlaySound(const engine::AudioClip* audioClip, float volume, bool isLoop) {
  audioSource->clip = audioClip;
  audioSource->volume = volume;
  audioSource->loop = isLoop;
  audioSource->Play();
  if (isLoop) return;
  // A null clip counts as length 0, so the voice is still handed back.
  if (PoolsSound::instance != nullptr)
    PoolsSound::instance->PoolObject(this, audioClip != nullptr ? audioClip->length : 0);
}

void Sound::RegisterTemplate() {
  engine::World::RegisterTemplate(TEMPLATE_NAME, [] {
    auto* voice = engine::GameObject::Create(TEMPLATE_NAME);
    auto* sound = voice->AddComponent<Sound>();
    // Wired here because PlaySound uses audioSource without a null check.
    sound->audioSource = voice->AddComponent<engine::AudioSource>();
    return voice;
  });
}
