#include "game/board/PoolsRocket.h"

#include "game/board/BoardSeams.h"
#include "game/board/Data.h"
#include "game/board/TokenList.h"
#include "platform/engine/SingleInstance.h"
#include "platform/tween/Tween.h"

namespace {

constexpr float kFlightInFront = 4;

// A game that is over, offers its second chance, or is ending after a bomb or the countdown
// (paused with no panel open) has no move to check; checking would end it a second time.
bool GameGoesOn() { return !Data::isGameOver && !(Data::isPauseGame && Data::idPopup == 0); }

}  // namespace

void PoolsRocket::Awake() {
  if (!engine::ClaimInstance(instance, this)) return;
  pooledObjects.clear();
  rocketFlyObjects.clear();
}

void PoolsRocket::OnDestroy() { engine::ReleaseInstance(instance, this); }

Rocket* PoolsRocket::GetRocket() { return token_list::Make(objectPrefab, transform(), pooledObjects); }

RocketFly* PoolsRocket::GetRocketFly() { return token_list::Make(rocketFlyPrefabs, transform(), rocketFlyObjects); }

void PoolsRocket::PoolObject(Rocket* obj, float time) {
  if (obj == nullptr) return;
  engine::Ref<Rocket> rocket(obj);
  if (time == 0) {
    DestroyRocket(rocket);
    return;
  }
  // Tied to the keeper, not the rocket: a launch that finds its rocket gone still has to end
  // the flight it announced.
  tween::DelayedCall(time, [this, rocket] { DestroyRocket(rocket); }, this);
}

void PoolsRocket::DestroyRocket(engine::Ref<Rocket> rocket) {
  Rocket* board = rocket.get();
  if (board == nullptr || board->gameObject()->isDestroyPending() || !token_list::Remove(pooledObjects, board)) {
    // The game ended or started anew during the delay. With nothing in the air no landing
    // will come to clear the flight, and the move check would wait for ever.
    if (rocketFlyObjects.empty()) Data::isHaveRocketFly = false;
    return;
  }
  BoardSeams::Current().soundManager.PlaySound("RocketsFlight", 0.6f);
  const engine::Vector3 from = board->transform()->position() - engine::Vector3(0, 0, kFlightInFront);
  for (int z = RocketFly::UP; z <= RocketFly::RIGHT; ++z) {
    RocketFly* flying = GetRocketFly();
    if (flying == nullptr) continue;
    flying->SetTranform(from, board->IRocket, board->JRocket, z);
    flying->Fly(FLIGHT_SECONDS);
  }
  tween::Kill(board->gameObject());
  engine::GameObject::Destroy(board->gameObject());
}

void PoolsRocket::PoolObject() {
  for (Rocket* rocket : pooledObjects) tween::Kill(rocket->gameObject());
  token_list::DestroyAll(pooledObjects);
}

void PoolsRocket::PoolObject(RocketFly* obj) {
  if (!token_list::Remove(rocketFlyObjects, obj)) return;
  engine::GameObject::Destroy(obj->gameObject());
  if (!rocketFlyObjects.empty()) return;
  Data::isHaveRocketFly = false;
  if (GameGoesOn()) BoardSeams::Current().manager.CheckAbilitiContinue();
}

void PoolsRocket::Effect(int i, int j, bool isShake) { token_list::Effect(pooledObjects, i, j, isShake); }

void PoolsRocket::SetInvisibleAt(int i, int j, int delta) {
  for (Rocket* rocket : token_list::At(pooledObjects, i, j)) rocket->SetInvisible(delta);
}
