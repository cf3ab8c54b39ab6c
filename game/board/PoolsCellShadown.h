#pragma once
// The pool of cell shadows. It reuses idle shadows (oldest first), keeps track of the shadows
// shown as landing hints so that they can be withdrawn together, and accepts back only objects
// made from its own template. A shadow handed back with a delay is destroyed, not reused.

#include <string>
#include <vector>

#include "game/board/CellShadown.h"
#include "platform/engine/GameObject.h"

class PoolsCellShadown : public engine::Component {
 public:
  static inline PoolsCellShadown* instance = nullptr;

  std::string objectPrefab = "CellShadown";  // template name, also the pool's type name
  std::vector<CellShadown*> pooledObjects;          // inactive, ready for reuse
  std::vector<CellShadown*> pooledObjectsSuggest;   // shown as landing hints

  // A shadow for objectType, reused when one is idle; nullptr for another type, or when
  // onlyPooled and none is idle.
  CellShadown* GetObjectForType(const std::string& objectType, bool onlyPooled, bool isParent, bool isSuggest);
  // time 0: back to the idle list at once; otherwise destroyed after time seconds of real time.
  void PoolObject(CellShadown* obj, float time);
  void PoolObject(CellShadown* obj, bool isDestroy);
  // Withdraws every landing hint.
  void ResetSuggest();
  // Destroys every shadow under the pool, shown or idle.
  void PoolObjectChild();
  // Destroys every idle shadow.
  void PoolObject();

  void Awake() override;
  void OnDestroy() override;
};
