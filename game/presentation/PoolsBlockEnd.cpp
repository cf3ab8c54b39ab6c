/*
 * Makes game-over blocks and remembers each one so that a single PoolObject call clears them all.
 */
#include "game/presentation/PoolsBlockEnd.h"

#include "platform/engine/SingleInstance.h"

void PoolsBlockEnd::Awake() { engine::ClaimInstance(instance, this); }

void PoolsBlockEnd::OnDestroy() { engine::ReleaseInstance(instance, this); }

engine::GameObject* PoolsBlockEnd::GetObjectForType() {
  engine::GameObject* block = engine::GameObject::Instantiate(objectPrefab, transform());
  if (block != nullptr) pooledObjects.emplace_back(block);
  return block;
}

void PoolsBlockEnd::PoolObject() {
  // A block destroyed along with its cell leaves an empty handle, which is skipped.
  for (const auto& block : pooledObjects)
    if (block) engine::GameObject::Destroy(block.get());
  pooledObjects.clear();
}
