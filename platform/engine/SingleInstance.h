#pragma once
// The one rule for a component the game reaches through a static `instance`: the first one
// made publishes itself and wins; a later one destroys its whole object (at the end of the
// frame) and does nothing meanwhile. Destroying the published one clears `instance`, so the
// copy the next scene makes can take its place.
//
//   void Manager::Awake() {
//     if (!engine::ClaimInstance(instance, this)) return;
//     ...
//   }
//   void Manager::OnDestroy() { engine::ReleaseInstance(instance, this); }

#include "platform/engine/GameObject.h"

namespace engine {

// Call first in Awake. False when another instance holds the slot: `self` is then on its way
// out and Awake must stop.
template <class T>
bool ClaimInstance(T*& instance, T* self) {
  if (instance != nullptr && instance != self) {
    GameObject::Destroy(self->gameObject());
    return false;
  }
  instance = self;
  return true;
}

// Call in OnDestroy: only the published instance clears the slot.
template <class T>
void ReleaseInstance(T*& instance, const T* self) {
  if (instance == self) instance = nullptr;
}

}  // namespace engine
