/*
 * Hands out cell shadows and takes them back. A request wakes the oldest idle shadow or, when none
 * is idle, makes one from the template; if it is marked as a hint, the shadow is also noted in the
 * hint list. ResetSuggest later sends that whole list back to idle, which Block uses each time its
 * drag preview moves to another cell.
 */
#include "game/board/PoolsCellShadown.h"

#include "platform/engine/Object.h"
#include "platform/engine/SingleInstance.h"
#include "platform/tween/Tween.h"

void PoolsCellShadown::Awake() { engine::ClaimInstance(instance, this); }

void PoolsCellShadown::OnDestroy() { engine::ReleaseInstance(instance, this); }

CellShadown* PoolsCellShadown::GetObjectForType(const std::string& objectType, bool onlyPooled, bool isParent,
                                                bool isSuggest) {
  if (objectType != objectPrefab) return nullptr;
  CellShadown* shadow = nullptr;
  if (!pooledObjects.empty()) {
    shadow = pooledObjects.front();
    pooledObjects.erase(pooledObjects.begin());
    // Detached first, so that a caller passing isParent false gets a shadow without a parent, not
    // one still under the pool.
    shadow->transform()->SetParent(nullptr);
    shadow->gameObject()->SetActive(true);
  } else {
    if (onlyPooled) return nullptr;
    engine::GameObject* made = engine::GameObject::Instantiate(objectPrefab);
    shadow = made ? made->GetComponent<CellShadown>() : nullptr;
    if (shadow == nullptr) return nullptr;
  }
  if (isParent) shadow->transform()->SetParent(transform());
  if (isSuggest) pooledObjectsSuggest.push_back(shadow);
  return shadow;
}

void PoolsCellShadown::PoolObject(CellShadown* obj, float time) {
  if (time == 0) {
    PoolObject(obj, false);
    return;
  }
  engine::Ref<PoolsCellShadown> self(this);
  // Both Refs are tested when the delay ends; if the pool or the shadow is gone by then, nothing
  // happens.
  engine::Ref<CellShadown> shadow(obj);
  tween::DelayedCall(
      time,
      [self, shadow] {
        if (self && shadow) self->PoolObject(shadow.get(), true);
      },
      shadow);
}

void PoolsCellShadown::PoolObject(CellShadown* obj, bool isDestroy) {
  if (obj->gameObject()->name() != objectPrefab) return;
  if (isDestroy) {
    engine::GameObject::Destroy(obj->gameObject());
    return;
  }
  obj->gameObject()->SetActive(false);
  obj->transform()->SetParent(transform());
  pooledObjects.push_back(obj);
}

void PoolsCellShadown::ResetSuggest() {
  // PoolObject appends to pooledObjects only, so the list walked here does not change under the
  // loop.
  for (CellShadown* shadow : pooledObjectsSuggest) PoolObject(shadow, false);
  pooledObjectsSuggest.clear();
}

void PoolsCellShadown::PoolObjectChild() {
  for (engine::Transform* child : transform()->children()) engine::GameObject::Destroy(child->gameObject());
  // Idle shadows lie under the pool and were destroyed by the loop as well, so both lists must be
  // emptied or a later request would hand out a destroyed shadow.
  pooledObjects.clear();
  pooledObjectsSuggest.clear();
}

void PoolsCellShadown::PoolObject() {
  for (CellShadown* shadow : pooledObjects) engine::GameObject::Destroy(shadow->gameObject());
  pooledObjects.clear();
  pooledObjectsSuggest.clear();
}
