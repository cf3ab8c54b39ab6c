/*
 * Names the overlay widgets on every call, ahead of the test, while the services share one holder
 * object that is made only when no AdMobController instance is set.
 */
#include "scenes/ServiceObjects.h"

#include "game/services/AdMobController.h"
#include "game/services/GameServices.h"
#include "game/services/ServiceCalls.h"
#include "game/services/Share.h"

void SpawnServiceObjects() {
  ServiceCalls::NameOverlayWidgets();
  if (AdMobController::instance != nullptr) return;
  engine::GameObject* holder = engine::GameObject::Create("Services");
  holder->AddComponent<ServiceCalls>();
  holder->AddComponent<AdMobController>();
  holder->AddComponent<Share>();
  holder->AddComponent<GameServices>();
  holder->AddComponent<init>();
}
