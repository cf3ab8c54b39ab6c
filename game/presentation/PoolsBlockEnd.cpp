#include "game/presentation/PoolsBlockEnd.h"

void PoolsBlockEnd::Awake() { instance = this; }

void PoolsBlockEnd::OnDestroy() {
  if (instance == this) instance = nullptr;
}

engine::GameObject* PoolsBlockEnd::GetObjectForType() {
  engine::GameObject* block = engine::GameObject::Instantiate(objectPrefab, transform());
  if (block != nullptr) pooledObjects.emplace_back(block);
  return block;
}

void PoolsBlockEnd::PoolObject() {
  for (const auto& block : pooledObjects)
    if (block) engine::GameObject::Destroy(block.get());
  pooledObjects.clear();
}
