#include "game/presentation/SoundManager.h"

#include "game/board/Data.h"
#include "game/presentation/PoolsSound.h"

void SoundManager::PlaySound(const std::string& name, float volume) {
  if (Data::isSound != 1 || PoolsSound::instance == nullptr) return;
  // Looked up before a voice is taken, so a missing clip leaves the pool untouched.
  const engine::AudioClip* clip = PoolsSound::instance->FindClip(name);
  if (clip == nullptr) return;
  Sound* voice = PoolsSound::instance->GetObjectForType(name, false, true);
  if (voice != nullptr) voice->PlaySound(clip, volume, false);
}
