#include "game/board/Data.h"

#include "game/storage/PlayerPrefs.h"
#include "platform/engine/EnginePrefs.h"
#include "platform/engine/Random.h"

namespace {

struct VariantGeometry {
  std::int32_t matrixN;
  float distanceBlock;
  float bLeft;
  float bBot;
  float scaleBot;
  float scaleBlock;
  const char* keyGameData;
  const char* keyBestScore;
};

// Every number other than 8, 9 and 10 plays the bomb variant's 8 x 8 board.
VariantGeometry GeometryOf(std::int32_t idTypeGame) {
  switch (idTypeGame) {
    case 8: return {8, 0.84f, -2.94f, -2.15f, 0.4f, 1.0f, "MapData0808", "BEST0808"};
    case 9: return {8, 0.84f, -2.94f, -2.15f, 0.4f, 1.0f, "MapData0808R", "BEST0808R"};
    case 10: return {10, 0.67f, -3.01f, -2.23f, 0.5f, 0.796f, "MapData", "BEST"};
    default: return {8, 0.84f, -2.94f, -2.15f, 0.4f, 1.0f, "MapData0808B", "BEST0808B"};
  }
}

}  // namespace

void Data::Init() {
  const VariantGeometry g = GeometryOf(idTypeGame);
  MATRIX_N = g.matrixN;
  DISTANCE_BLOCK = g.distanceBlock;
  B_LEFT = g.bLeft;
  B_BOT = g.bBot;
  SCALE_BOT = g.scaleBot;
  scaleBlockTypeGame = g.scaleBlock;
  KEY_GAME_DATA = g.keyGameData;
  KEY_BEST_SCORE = g.keyBestScore;
}

void Data::InitStatic() {
  isPauseGame = false;
  isGameOver = false;
  isHaveRocketFly = false;
  namePlayer = engine::PlayerPrefs::GetString(KEY_NAME_PLAYER, "");
  if (namePlayer.empty()) {
    namePlayer = "Player" + std::to_string(engine::Random::Range(100, 2000));
    engine::PlayerPrefs::SetString(KEY_NAME_PLAYER, namePlayer);
    engine::PlayerPrefs::Save();
  }
  isSound = Utilities::PlayerPrefs::GetInt(KEY_SOUND, 1);
  isMusic = Utilities::PlayerPrefs::GetInt(KEY_MUSIC, 1);
  countHelp = Utilities::PlayerPrefs::GetInt(KEY_HELP, 0);
  isTipBoomb = Utilities::PlayerPrefs::GetBool(KEY_TIP_BOOMB, false);
  isTipTime = Utilities::PlayerPrefs::GetBool(KEY_TIP_TIME, false);
}

engine::Vector3 Data::MatrixToPos(int i, int j) {
  // The product is rounded to single precision before the sum, so that positions agree on every
  // platform. Separate statements are enough for Clang; GCC fuses them into one multiply-add
  // wherever the target has FMA, which none of our builds enable.
  const float offsetX = DISTANCE_BLOCK * static_cast<float>(j);
  const float offsetY = DISTANCE_BLOCK * static_cast<float>(i);
  return {offsetX + B_LEFT, offsetY + B_BOT, 0.0f};
}

BPoint Data::PosToMatrix(engine::Vector3 pos) {
  const float row = (pos.y - B_BOT) / DISTANCE_BLOCK;
  const float column = (pos.x - B_LEFT) / DISTANCE_BLOCK;
  return BPoint(engine::RoundToInt(row), engine::RoundToInt(column), 1);
}
