#pragma once
// The pool of crack overlays shown by the clear preview, and the one pool that really reuses
// its objects: overlays handed out are tracked in currentObjects; giving them back either parks
// them, inactive, in the idle list (oldest first) or destroys them.

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

class PoolCrack : public engine::Component {
 public:
  static inline PoolCrack* instance = nullptr;

  std::string objectPrefab = "Crack";                // template name of the overlay
  std::vector<engine::GameObject*> pooledObjects;    // idle, inactive
  std::vector<engine::GameObject*> currentObjects;   // handed out, not yet given back

  // An idle overlay, or a new one unless onlyPooled; nullptr when none may be had.
  engine::GameObject* GetObjectForType(bool onlyPooled, bool isParent);
  // Gives back every overlay in use: destroyed, or deactivated and kept for reuse.
  void PoolObject(bool isDestroy);
  // Destroys every idle overlay; overlays in use are not touched.
  void PoolObject();

  void Awake() override;
  void OnDestroy() override;
};
