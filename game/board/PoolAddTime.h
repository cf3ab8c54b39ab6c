#pragma once
// The keeper of the live time tokens, in the order they were made. It makes a fresh token from
// its template for every request and destroys every token it takes back; nothing is reused.
// Taking one token back plays "appear"; taking all of them back (game over, replay) is silent.
// One keeper per scene, in instance.

#include <string>
#include <vector>

#include "game/board/TimeAdd.h"
#include "platform/engine/GameObject.h"

class PoolAddTime : public engine::Component {
 public:
  static inline PoolAddTime* instance = nullptr;

  std::string objectPrefab = "TimeAdd";
  std::vector<TimeAdd*> listAddTime;

  void Awake() override;
  void OnDestroy() override;

  TimeAdd* GetObjectForType();
  // time 0: removes the token at once with its sound. Otherwise the token starts its flight to
  // the countdown after time seconds of real time; the flight removes it when it arrives.
  void PoolObject(TimeAdd* obj, float time);
  // Removes every token at once, silently.
  void PoolObject();
  void Effect(int i, int j, bool isShake);

  // The same for every token on (i, j): flag it as eaten, or hand it back after time seconds.
  void EatAt(int i, int j);
  void PoolObjectAt(int i, int j, float time);
  // The count of the last token on (i, j) in the list, or 0.
  int CountAt(int i, int j) const;
};
