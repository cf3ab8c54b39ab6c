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

const engine::Sprite* MyResources::JewelSprite(int idSprite) const {
  if (idSprite < 0 || idSprite >= static_cast<int>(spriteCellFront.size())) return spriteNet;
  return spriteCellFront[static_cast<size_t>(idSprite)];
}
