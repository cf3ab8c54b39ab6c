/*
 * Lends out sound voices and looks up clips by name. A voice leaves the idle list in
 * GetObjectForType and returns through PoolObject, at once or after a delay, with Park doing the
 * actual return. Voices in use are not tracked here, so one that is never given back is never
 * reused.
 */
#include "game/presentation/PoolsSound.h"

#include "game/board/BoardSeams.h"
#include "game/presentation/SoundManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SingleInstance.h"
#include "platform/tween/Tween.h"

void PoolsSound::Awake() {
  // A second copy must stop here, or it would take over the board's sound slot.
  if (!engine::ClaimInstance(instance, this)) return;
  engine::GameObject::DontDestroyOnLoad(gameObject());
  for (const engine::AudioClip* clip : engine::Resources::LoadAllAudioClips("Sounds")) audioClips[clip->name] = clip;
  // The board plays its sounds through a slot, not knowing this class.
  BoardSeams::Current().soundManager.PlaySound.Fill(SoundManager::PlaySound, this);
}

void PoolsSound::OnDestroy() { engine::ReleaseInstance(instance, this); }

Sound* PoolsSound::GetObjectForType(const std::string& /*objectType*/, bool onlyPooled, bool isParent) {
  Sound* voice = nullptr;
  if (!pooledObjects.empty()) {
    voice = pooledObjects.front();
    pooledObjects.erase(pooledObjects.begin());
    voice->gameObject()->SetActive(true);
  } else if (!onlyPooled) {
    // Reached only with an empty idle list, so the pool grows only when every voice is busy.
    engine::GameObject* copy = engine::GameObject::Instantiate(objectPrefab);
    if (copy != nullptr) voice = copy->GetComponent<Sound>();
  }
  // Park has already put a reused voice under the pool, so this matters for a new one.
  if (voice != nullptr && isParent) voice->transform()->SetParent(transform());
  return voice;
}

void PoolsSound::PoolObject(Sound* obj, float time) {
  if (obj == nullptr) return;
  if (time == 0) {
    Park(obj);
    return;
  }
  // The voice or the pool may be gone when the delay ends, so both are held by handles and tested
  // first.
  engine::Ref<PoolsSound> self(this);
  engine::Ref<Sound> voice(obj);
  tween::DelayedCall(
      time,
      [self, voice] {
        if (self && voice) self->Park(voice.get());
      },
      voice);
}

void PoolsSound::PoolObject() {
  for (Sound* voice : pooledObjects) engine::GameObject::Destroy(voice->gameObject());
  pooledObjects.clear();
}

const engine::AudioClip* PoolsSound::FindClip(const std::string& name) {
  auto found = audioClips.find(name);
  if (found != audioClips.end()) return found->second;
  // The insert succeeds only for a name not seen before, which limits the log to one warning per
  // name.
  if (missingNames.insert(name).second) engine::Debug::LogWarning("no sound clip named " + name);
  return nullptr;
}

void PoolsSound::Park(Sound* obj) {
  obj->gameObject()->SetActive(false);
  obj->transform()->SetParent(transform());
  pooledObjects.push_back(obj);
}

engine::GameObject* PoolsSound::Spawn() {
  // The template has to be registered before the first request, because GetObjectForType
  // instantiates voices by its name.
  Sound::RegisterTemplate();
  auto* pool = engine::GameObject::Create("PoolsSound");
  pool->AddComponent<PoolsSound>();
  return pool;
}
