#pragma once
// The keeper of the rockets: the board rockets in creation order and the flying rockets in the
// air. It launches board rockets (at once or after their ripple delay) and lands flying ones;
// the last landing ends the flight (Data::isHaveRocketFly) and runs the move check that the
// placement left to it. Nothing is reused: every request makes a fresh copy of a template and
// every removal destroys it. One keeper per scene, in instance.

#include <string>
#include <vector>

#include "game/board/Rocket.h"
#include "game/board/RocketFly.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class PoolsRocket : public engine::Component {
 public:
  static inline PoolsRocket* instance = nullptr;
  static constexpr float FLIGHT_SECONDS = 1.0f;

  std::string objectPrefab = "Rocket";
  std::vector<Rocket*> pooledObjects;
  std::string rocketFlyPrefabs = "RocketFly";

  void Awake() override;
  void OnDestroy() override;

  Rocket* GetRocket();
  RocketFly* GetRocketFly();
  // Launches a board rocket, at once for time 0, otherwise after time seconds of real time.
  void PoolObject(Rocket* obj, float time);
  // Removes every board rocket without launching it.
  void PoolObject();
  // Lands a flying rocket.
  void PoolObject(RocketFly* obj);
  void Effect(int i, int j, bool isShake);

  // Launches every board rocket on (i, j) 0.1 x |delta| s from now.
  void SetInvisibleAt(int i, int j, int delta);
  int FlyingCount() const { return static_cast<int>(rocketFlyObjects.size()); }

 private:
  void DestroyRocket(engine::Ref<Rocket> rocket);

  std::vector<RocketFly*> rocketFlyObjects;
};
