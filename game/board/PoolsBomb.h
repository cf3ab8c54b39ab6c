#pragma once
// The keeper of the live bombs, in the order they were made. It makes a fresh bomb from its
// template for every request and destroys every bomb it takes back; nothing is reused. Taking
// one bomb back plays its "boomEat" sound, taking all of them back (game over, replay,
// explosion) is silent. One keeper per scene, in instance.

#include <string>
#include <vector>

#include "game/board/Bomb.h"
#include "platform/engine/GameObject.h"

class PoolsBomb : public engine::Component {
 public:
  static inline PoolsBomb* instance = nullptr;

  std::string objectPrefab = "Bomb";
  std::vector<Bomb*> listBomb;

  void Awake() override;
  void OnDestroy() override;

  // A new bomb under the keeper, appended to listBomb.
  Bomb* GetObjectForType();
  // Removes one bomb with its sound, at once for time 0, otherwise after time seconds of real
  // time (nothing happens if the bomb is gone by then).
  void PoolObject(Bomb* obj, float time);
  // Removes every bomb at once, silently.
  void PoolObject();
  // Starts (isShake) or stops the shake of the first bomb on (i, j).
  void Effect(int i, int j, bool isShake);

  // The same for every bomb on (i, j): flag it as eaten, or remove it after time seconds.
  void EatAt(int i, int j);
  void PoolObjectAt(int i, int j, float time);
  // The count of the last bomb on (i, j) in the list, or 0.
  int CountAt(int i, int j) const;
};
