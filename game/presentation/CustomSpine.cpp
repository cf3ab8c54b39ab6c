/*
 * Gathers frame time and hands it to a KeyframeAnimation in larger steps.
 */
#include "game/presentation/CustomSpine.h"

#include "platform/engine/Time.h"

void ThrottledAnimation::Start() {
  if (skeletonAnimation == nullptr) skeletonAnimation = gameObject()->GetComponent<KeyframeAnimation>();
  // A step of zero seconds is still counted, so updates() is 1 once Start has run.
  ManualUpdate(0);
}

void ThrottledAnimation::Update() {
  deltaTime += engine::Time::deltaTime();
  if (deltaTime < timeInterval) return;
  ManualUpdate(deltaTime);
  deltaTime -= timeInterval;
}

void ThrottledAnimation::ManualUpdate(float seconds) {
  ++updates_;
  if (skeletonAnimation != nullptr) skeletonAnimation->Advance(seconds);
}
