/*
 * Registers the scenes, then loads the menu or, given a variant, does the preparation itself and
 * goes straight to the play scene.
 */
#include "scenes/FirstScene.h"

#include "game/board/Data.h"
#include "game/presentation/MusicManager.h"
#include "game/presentation/PoolsSound.h"
#include "platform/engine/World.h"
#include "scenes/MenuScene.h"

namespace {

constexpr float kMusicVolume = 1.0f;

}  // namespace

void RegisterAppScenes() { RegisterMenuScene(); }

void OpenFirstScene(std::optional<int> variant) {
  RegisterAppScenes();
  engine::World& world = engine::World::Current();
  if (!variant) {
    world.LoadScene(FIRST_SCENE);
    return;
  }
  Data::InitStatic();
  if (PoolsSound::instance == nullptr) PoolsSound::Spawn();
  if (MusicManager::instance == nullptr) MusicManager::Spawn();
  MusicManager* music = MusicManager::instance;
  if (music != nullptr && !music->IsPlaying(music->audioSourceBG)) music->Play(music->audioSourceBG, kMusicVolume);
  // Stored after InitStatic but before Init and the scene load, so both run with the chosen
  // variant, for example 9.
  Data::idTypeGame = *variant;
  Data::Init();
  world.LoadScene("GamePlay");
}
