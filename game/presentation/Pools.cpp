/*
 * Makes effect objects from registered template names and destroys them on return. The same name
 * check guards both ways, so a copy must keep its template's name to be accepted back.
 */
#include "game/presentation/Pools.h"

#include <algorithm>

#include "platform/engine/SingleInstance.h"
#include "platform/tween/Tween.h"

void Pools::Awake() { engine::ClaimInstance(instance, this); }

void Pools::OnDestroy() { engine::ReleaseInstance(instance, this); }

engine::GameObject* Pools::GetObjectForType(const std::string& objectType) {
  if (!IsTemplateName(objectType)) return nullptr;
  return engine::GameObject::Instantiate(objectType, transform());
}

void Pools::PoolObject(engine::GameObject* obj, float time) {
  if (obj == nullptr) return;
  if (time == 0) {
    if (IsTemplateName(obj->name())) engine::GameObject::Destroy(obj);
    return;
  }
  // Pool and object may both vanish during the delay, so the call holds handles and tests them,
  // then comes back here with time 0.
  engine::Ref<Pools> self(this);
  engine::Ref<engine::GameObject> target(obj);
  tween::DelayedCall(
      time,
      [self, target] {
        if (self && target) self->PoolObject(target.get(), 0);
      },
      target);
}

bool Pools::IsTemplateName(const std::string& name) const {
  return std::find(objectPrefabs.begin(), objectPrefabs.end(), name) != objectPrefabs.end();
}
