#include "game/presentation/MyResources.h"

void MyResources::Awake() {
  if (instance != nullptr && instance != this) {
    engine::GameObject::Destroy(gameObject());
    return;
  }
  instance = this;
}

void MyResources::OnDestroy() {
  if (instance == this) instance = nullptr;
}
