/*
 * Publishes the scene's sprite table in instance and looks up jewel faces, using spriteNet for ids
 * below 0 or past the end.
 */
#include "game/presentation/MyResources.h"

#include "platform/engine/SingleInstance.h"

void MyResources::Awake() { engine::ClaimInstance(instance, this); }

void MyResources::OnDestroy() { engine::ReleaseInstance(instance, this); }

const engine::Sprite* MyResources::JewelSprite(int idSprite) const {
  if (idSprite < 0 || idSprite >= static_cast<int>(spriteCellFront.size())) return spriteNet;
  return spriteCellFront[static_cast<size_t>(idSprite)];
}
