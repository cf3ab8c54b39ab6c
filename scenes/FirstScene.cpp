#include "scenes/FirstScene.h"

#include "game/board/Data.h"
#include "platform/engine/World.h"
#include "scenes/GamePlayScene.h"

// Until the menu exists the game opens the play scene of the variant directly.
void OpenFirstScene(int variant) {
  RegisterGamePlayScene();
  Data::InitStatic();
  Data::idTypeGame = variant;
  Data::Init();
  engine::World::Current().LoadScene("GamePlay");
}
