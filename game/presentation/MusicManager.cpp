/*
 * Builds and drives the looping music sources. Spawn makes a holder with one child object per
 * track, and Awake publishes the holder in instance and keeps it across scene loads. The playback
 * methods are thin wrappers that accept a null source and do nothing with it.
 */
#include "game/presentation/MusicManager.h"

#include "game/board/Data.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SingleInstance.h"

void MusicManager::Awake() {
  // A copy that fails to claim the slot leaves here, before it would be kept across scenes.
  if (!engine::ClaimInstance(instance, this)) return;
  engine::GameObject::DontDestroyOnLoad(gameObject());
}

void MusicManager::OnDestroy() { engine::ReleaseInstance(instance, this); }

void MusicManager::Play(engine::AudioSource* audioSource, float volume) {
  // The music switch is read only here, so UnPause resumes a source whatever the switch says.
  if (Data::isMusic != 1 || audioSource == nullptr) return;
  audioSource->Play();
  audioSource->set_volume(volume);
}

void MusicManager::Pause(engine::AudioSource* audioSource) {
  if (audioSource != nullptr) audioSource->Pause();
}

void MusicManager::UnPause(engine::AudioSource* audioSource) {
  if (audioSource != nullptr) audioSource->UnPause();
}

void MusicManager::Stop(engine::AudioSource* audioSource) {
  if (audioSource != nullptr) audioSource->Stop();
}

bool MusicManager::IsPlaying(engine::AudioSource* audioSource) const {
  return audioSource != nullptr && audioSource->isPlaying();
}

namespace {
engine::AudioSource* MakeTrack(engine::Transform* holder, const std::string& name, const std::string& clipName) {
  auto* track = engine::GameObject::Create(name, holder);
  auto* source = track->AddComponent<engine::AudioSource>();
  source->clip = engine::Resources::LoadAudioClip(clipName);
  // A missing clip is only logged; the source is still made and returned, so the holder has both
  // tracks either way.
  if (source->clip == nullptr) engine::Debug::LogWarning("no music clip named " + clipName);
  source->loop = true;
  return source;
}
}  // namespace

engine::GameObject* MusicManager::Spawn(const std::string& backgroundClip, const std::string& secondChanceClip) {
  auto* holder = engine::GameObject::Create("MusicManager");
  auto* music = holder->AddComponent<MusicManager>();
  music->audioSourceBG = MakeTrack(holder->transform(), "MusicBG", backgroundClip);
  music->audioSourceSave = MakeTrack(holder->transform(), "MusicSave", secondChanceClip);
  return holder;
}

