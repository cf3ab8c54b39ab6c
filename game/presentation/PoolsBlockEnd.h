#pragma once
// The pool of game-over blocks laid under the cells when a game ends. It keeps every copy it
// made, so that the game-over sequence can remove them all at once; nothing is reused.

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class PoolsBlockEnd : public engine::Component {
 public:
  static inline PoolsBlockEnd* instance = nullptr;

  std::string objectPrefab = "BlockEnd";  // template name of the block

  // A new block under the pool, remembered until PoolObject.
  engine::GameObject* GetObjectForType();
  // Destroys every block made so far.
  void PoolObject();

  void Awake() override;
  void OnDestroy() override;

 private:
  // Blocks are reparented under the cells they cover, so they are held by handles.
  std::vector<engine::Ref<engine::GameObject>> pooledObjects;
};
