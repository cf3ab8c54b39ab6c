#pragma once
// The pool of sound-effect voices, and the table of every clip in the "Sounds" resources. It
// reuses its voices: a voice whose clip has ended goes, inactive, to the back of the idle list,
// and a request takes the front one, so the number of voices grows to the most effects ever
// heard at once and then stays. There is one pool for the whole run; a second copy removes itself.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/presentation/Sound.h"
#include "platform/engine/Audio.h"
#include "platform/engine/GameObject.h"

class PoolsSound : public engine::Component {
 public:
  static inline PoolsSound* instance = nullptr;

  std::string objectPrefab = Sound::TEMPLATE_NAME;
  std::map<std::string, const engine::AudioClip*> audioClips;

  // The first idle voice, or (unless onlyPooled) a new one; under the pool when isParent.
  // objectType is not used: every voice is alike.
  Sound* GetObjectForType(const std::string& objectType, bool onlyPooled, bool isParent);
  // Gives a voice back at once (time 0) or after time seconds of real time.
  void PoolObject(Sound* obj, float time);
  // Destroys every idle voice.
  void PoolObject();

  // The clip of that name, or nullptr; a missing name is logged the first time it is asked for.
  const engine::AudioClip* FindClip(const std::string& name);

  void Awake() override;
  void OnDestroy() override;

  // The pool's object, kept across scenes; also registers the voice template.
  static engine::GameObject* Spawn();

 private:
  void Park(Sound* obj);

  std::vector<Sound*> pooledObjects;
  std::set<std::string> missingNames;
};
