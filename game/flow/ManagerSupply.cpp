// The piece supply and the move check: drawing pieces by score, placing them in the tray,
// removing a placed piece, refilling an empty tray, and testing every offered piece against
// every board position, which greys the pieces that fit nowhere, marks a single remaining
// placement, and offers the second chance or ends the game when nothing fits.

#include <algorithm>

#include "game/board/Cells.h"
#include "game/board/Data.h"
#include "game/flow/Block.h"
#include "game/flow/FlowSeams.h"
#include "game/flow/Manager.h"
#include "game/storage/PlayerPrefs.h"
#include "platform/engine/Random.h"

namespace {

constexpr int kCommonKinds = 12;
// The two hardest kinds join the draw at these scores, in catalogue order.
constexpr int kSecondLastKindScore = 3000;
constexpr int kLastKindScore = 5000;
constexpr float kSlotOffsetX = 7.0f;  // new pieces wait this far right of their slot
constexpr float kSlideSeconds = 0.5f;

int KindsAtScore(int score) {
  if (score >= kLastKindScore) return kCommonKinds + 2;
  if (score >= kSecondLastKindScore) return kCommonKinds + 1;
  return kCommonKinds;
}

}  // namespace

void Manager::SpawBlock(int countMax) {
  for (int k = 0; k < countMax; ++k) {
    const int id = engine::Random::Range(0, KindsAtScore(score));
    const int jewel = engine::Random::Range(0, JEWEL_COUNT);
    if (Block* block = CreateBlock(id, k, jewel)) blocks.push_back(block);
  }
}

Block* Manager::CreateBlock(int id, int idPosInBot, int idTypeJewel) {
  if (id < 0 || id >= static_cast<int>(objectPrefabs.size())) return nullptr;
  engine::GameObject* object = engine::GameObject::Instantiate(objectPrefabs[static_cast<size_t>(id)], bot);
  Block* block = object != nullptr ? object->GetComponent<Block>() : nullptr;
  if (block == nullptr) return nullptr;
  const float s = Data::SCALE_BOT;
  block->SetTransform(Data::POS_BLOCK_BOT[static_cast<size_t>(idPosInBot)] + kSlotOffsetX, {s, s, s});
  block->id = id;
  block->idPosInBot = idPosInBot;
  block->idSprite = idTypeJewel;
  block->SetSprites();
  return block;
}

void Manager::CheckAndCreateBlocks(Block* block, int countSpaw) {
  RemoveBlock(block);
  if (Data::countHelp <= 3) ReadFile();
  // ReadFile ends the tutorial when its step cannot be read; play then goes on as usual.
  if (Data::countHelp <= 3) {
    SetGuilHand(true);
    BlocksIn();
  } else if (blocks.empty()) {
    SpawBlock(countSpaw);
    BlocksIn();
  }
  // During a rocket flight the check waits for the last rocket to land. A placement is only
  // made while the game is not paused, so a pause now means the placement ended the game (a
  // bomb went off): there is no move to check and no second chance to offer.
  if (!Data::isHaveRocketFly && !Data::isPauseGame) CheckAbilitiContinue();
}

void Manager::RemoveBlock(Block* block) {
  if (block == nullptr) return;
  blocks.erase(std::remove(blocks.begin(), blocks.end(), block), blocks.end());
}

void Manager::BlocksIn() {
  for (Block* block : blocks)
    tween::DOMoveX(block->transform(), Data::POS_BLOCK_BOT[static_cast<size_t>(block->idPosInBot)], kSlideSeconds);
}

void Manager::BlocksSort() {
  for (size_t k = 0; k < blocks.size() && k < Data::POS_BLOCK_BOT.size(); ++k) {
    tween::DOMoveX(blocks[k]->transform(), Data::POS_BLOCK_BOT[k], kSlideSeconds);
    blocks[k]->idPosInBot = static_cast<int>(k);
  }
}

void Manager::ResetBlock() {
  for (Block* block : blocks) engine::GameObject::Destroy(block->gameObject());
  blocks.clear();
}

bool Manager::CheckAbilitiBlock(Block* block) {
  const int n = Data::MATRIX_N;
  for (int i = 0; i < n; ++i) {
    bool found = false;
    for (int j = 0; j < n && !found; ++j)
      found = !Cells::instance->IsActiveCell(i, j) && block->CheckAbilitiInMatrixBlock(i, j);
    block->SetColors(found);
    if (found) return true;
  }
  return false;
}

void Manager::CheckAbilitiContinue() {
  if (Cells::instance == nullptr || Cells::instance->transformsCells.empty()) return;
  int fitting = 0;
  Block* lastFitting = nullptr;
  for (Block* block : blocks) {
    if (!CheckAbilitiBlock(block)) continue;
    ++fitting;
    lastFitting = block;
  }
  if (fitting == 1) {
    SetUnique(lastFitting);
    return;
  }
  if (fitting > 1) return;

  if (score >= 1) {
    if (isSaveMe) {
      SetTxtEnd(true, true);
      GameOverFunction();
      return;
    }
    StoreBestScoreAndDropSavedGame();
    Data::isGameOver = true;
    isSaveMe = true;
    FlowSeams& seams = FlowSeams::Current();
    if (seams.saveMe.Show.IsFilled())
      seams.saveMe.Show();
    else
      DeclineSaveMe();  // no second-chance panel in this scene
    return;
  }
  // A game without points never ends for lack of moves: it gets three more pieces. This is
  // also how a new game, with its empty tray, gets its first three.
  SpawBlock(PIECES_PER_SET);
  for (Block* block : blocks) CheckAbilitiBlock(block);
}

void Manager::SetUnique(Block* block) {
  const int n = Data::MATRIX_N;
  int fits = 0;
  int lastI = 0, lastJ = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (Cells::instance->IsActiveCell(i, j) || !block->CheckAbilitiInMatrixBlock(i, j)) continue;
      if (++fits >= 2) return;
      lastI = i;
      lastJ = j;
    }
  }
  if (fits == 1) Cells::instance->SetUnique(block->GetMatrixWorld(lastI, lastJ));
}

void Manager::StoreBestScoreAndDropSavedGame() {
  Utilities::PlayerPrefs::SetInt(Data::KEY_BEST_SCORE, bestScore);
  Utilities::PlayerPrefs::DeleteKey(Data::KEY_GAME_DATA);
  Utilities::PlayerPrefs::Flush();
}

void Manager::SaveMeEat() {
  if (Cells::instance == nullptr) return;
  // The square stays clear of the last row and the last column.
  const int xRandom = engine::Random::Range(0, Data::MATRIX_N - 5);
  const int yRandom = engine::Random::Range(0, Data::MATRIX_N - 5);
  Cells::instance->EatCellsSaveMe(xRandom, yRandom);
}

void Manager::DeclineSaveMe() {
  FlowSeams::Current().saveMe.Hide();
  SetTxtEnd(true, true);
  GameOverFunction();
}
