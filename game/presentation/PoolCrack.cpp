/*
 * Moves crack overlays between two lists. GetObjectForType puts an overlay in currentObjects,
 * PoolObject with a flag empties that list by parking or destroying, and PoolObject without one
 * empties the idle list.
 */
#include "game/presentation/PoolCrack.h"

#include "platform/engine/SingleInstance.h"

void PoolCrack::Awake() { engine::ClaimInstance(instance, this); }

void PoolCrack::OnDestroy() { engine::ReleaseInstance(instance, this); }

engine::GameObject* PoolCrack::GetObjectForType(bool onlyPooled, bool isParent) {
  engine::GameObject* crack = nullptr;
  if (pooledObjects.empty()) {
    if (onlyPooled) return nullptr;
    crack = engine::GameObject::Instantiate(objectPrefab);
  } else {
    crack = pooledObjects.front();
    pooledObjects.erase(pooledObjects.begin());
    // Drops the parent left from the last use, so isParent alone decides where the overlay hangs.
    crack->transform()->SetParent(nullptr);
    crack->SetActive(true);
  }
  // Instantiate may yield nothing; a null must not enter currentObjects, since PoolObject uses its
  // entries unchecked.
  if (crack == nullptr) return nullptr;
  if (isParent) crack->transform()->SetParent(transform());
  currentObjects.push_back(crack);
  return crack;
}

void PoolCrack::PoolObject(bool isDestroy) {
  for (engine::GameObject* crack : currentObjects) {
    if (isDestroy) {
      engine::GameObject::Destroy(crack);
    } else {
      crack->SetActive(false);
      pooledObjects.push_back(crack);
    }
  }
  currentObjects.clear();
}

void PoolCrack::PoolObject() {
  for (engine::GameObject* crack : pooledObjects) engine::GameObject::Destroy(crack);
  pooledObjects.clear();
}
