// Score and best score, the end caption, the game-over sequence, and the two ways a new game
// begins: a replay after a game over and a restart from the settings panel.

#include <algorithm>
#include <cstdint>

#include "game/board/Cells.h"
#include "game/board/BoardSeams.h"
#include "game/board/Data.h"
#include "game/board/PoolsCellShadown.h"
#include "game/board/VariantRules.h"
#include "game/flow/FlowSeams.h"
#include "game/flow/Manager.h"
#include "game/presentation/MyResources.h"
#include "game/presentation/PoolCrack.h"
#include "game/presentation/PoolsBlockEnd.h"
#include "game/presentation/SoundManager.h"
#include "game/storage/PlayerPrefs.h"

namespace {

constexpr float kCaptionDelaySeconds = 0.5f;
constexpr float kCaptionPulseScale = 2.0f;
constexpr float kCaptionPulseSeconds = 0.2f;
constexpr float kGameOverSlideDelaySeconds = 2.5f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kReplayDelaySeconds = 1.5f;
constexpr float kRestartClearSeconds = 1.0f;

// Caption 0 also serves every end of the classic variants.
int CaptionFor(bool isNoMove) { return isNoMove ? 0 : VariantRules::Current().endCaption; }

tween::TweenHandle PulseCaption(engine::Transform* caption) {
  return tween::DOScale(caption, kCaptionPulseScale, kCaptionPulseSeconds).SetLoops(2, tween::LoopType::Yoyo);
}

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

int StoredBestScore() { return Utilities::PlayerPrefs::GetInt(Data::KEY_BEST_SCORE); }

}  // namespace

void Manager::SetScore(int points) {
  FlowSeams& seams = FlowSeams::Current();
  // A restored score may already be near the top of the range: the score stops there.
  score = SaturatingAdd(score, points);
  seams.gamePlayUI.SetScore(score);
  if (score > bestScore) {
    isHighScore = true;
    bestScore = score;
    seams.gamePlayUI.SetBest(bestScore);
  }
}

void Manager::SynchronizedBestScore(int best) {
  bestScore = best;
  FlowSeams::Current().gamePlayUI.SetBest(bestScore);
}

void Manager::SetTxtEnd(bool isActive, bool isNoMove) {
  if (spriteEnd == nullptr) return;
  engine::Transform* caption = spriteEnd->transform();
  if (!isActive) {
    engine::Ref<engine::GameObject> object(spriteEnd->gameObject());
    PulseCaption(caption).OnComplete([object] {
      if (object) object->SetActive(false);
    });
    return;
  }
  if (MyResources::instance != nullptr) {
    const auto& captions = MyResources::instance->endsName;
    const size_t index = static_cast<size_t>(CaptionFor(isNoMove));
    if (index < captions.size()) spriteEnd->sprite = captions[index];
  }
  spriteEnd->gameObject()->SetActive(true);
  tween::DelayedCall(kCaptionDelaySeconds, [caption] { PulseCaption(caption); }, spriteEnd->gameObject());
}

void Manager::GameOverFunction() {
  FlowSeams& seams = FlowSeams::Current();
  if (VariantRules::Current().isTimed) seams.timeCount.PauseTime(true);
  SoundManager::PlaySound("over", 0.6f);
  Data::isPauseGame = true;
  Data::isGameOver = true;
  seams.gameOver.ResetScore();
  // On disk before anything else, so an app closed during the sequence keeps the best score
  // and offers no saved game.
  Utilities::PlayerPrefs::SetInt(Data::KEY_BEST_SCORE, bestScore);
  Utilities::PlayerPrefs::DeleteKey(Data::KEY_GAME_DATA);
  Utilities::PlayerPrefs::Flush();
  if (Cells::instance != nullptr) Cells::instance->GameOverEffect();

  seams.poolsRocket.PoolObject();
  if (PoolCrack::instance != nullptr) PoolCrack::instance->PoolObject();
  BoardSeams& board = BoardSeams::Current();
  board.poolsBomb.PoolObject();
  board.poolAddTime.PoolObject();
  if (PoolsCellShadown::instance != nullptr) PoolsCellShadown::instance->PoolObject();
  SoundManager::PlaySound("Up", 0.6f);
  tween::DelayedCall(kGameOverSlideDelaySeconds, [this] { GameOverSlideOut(); }, this);
}

void Manager::GameOverSlideOut() {
  SetTxtEnd(false, false);
  if (board != nullptr) tween::DOMoveY(board, BOARD_OUT_Y, kSlideSeconds).SetEase(tween::Ease::InBack);
  if (bot == nullptr) {
    GameOverShowPanel();
    return;
  }
  tween::DOMoveY(bot, BOT_OUT_Y, kSlideSeconds)
      .SetEase(tween::Ease::InBack)
      .SetLink(this)
      .OnComplete([this] { GameOverShowPanel(); });
}

void Manager::GameOverShowPanel() {
  ResetBlock();
  if (PoolsBlockEnd::instance != nullptr) PoolsBlockEnd::instance->PoolObject();
  Data::idPopup = 2;
  FlowSeams::Current().gameOver.SetActive(true, isHighScore);
  EffectScore();
}

void Manager::EffectScore() {
  FlowSeams& seams = FlowSeams::Current();
  seams.gameOver.SetScore(score);
  seams.gameOver.SetBest(bestScore);
}

void Manager::ResetStart() {
  // A launch or flight of the last game no longer holds back this game's move check.
  Data::isHaveRocketFly = false;
  score = 0;
  isSaveMe = false;
  isHighScore = false;
  FlowSeams& seams = FlowSeams::Current();
  bestScore = StoredBestScore();
  seams.gamePlayUI.ResetScore();
  EffectIn();
  tween::DelayedCall(
      kReplayDelaySeconds,
      [this] {
        if (Cells::instance != nullptr) Cells::instance->EffectIn();
        // What the game being left still had under way (a rocket landing, the second chance's
        // clear) may have run the move check on the empty tray meanwhile: the deal replaces it.
        ResetBlock();
        // A replay in the middle of the tutorial starts its current step again.
        if (Data::countHelp <= 3) ReadFile();
        if (Data::countHelp <= 3) {
          SetGuilHand(true);
        } else {
          SpawBlock(PIECES_PER_SET);
          CheckAbilitiContinue();
        }
        BlocksIn();
      },
      this);
  if (VariantRules::Current().isTimed) seams.timeCount.SetActive(true, TIMED_GAME_SECONDS);
}

void Manager::ResetGame(bool isNow) {
  ResetBlock();
  Data::isHaveRocketFly = false;
  score = 0;
  countStep = 0;
  isSaveMe = false;
  isHighScore = false;
  SpawBlock(PIECES_PER_SET);
  bestScore = StoredBestScore();
  FlowSeams::Current().gamePlayUI.ResetScore();
  if (isNow) {
    ResetGameContinuation();
    return;
  }
  tween::DelayedCall(
      kRestartClearSeconds,
      [this] {
        // The clearing cells reach their end state before the board fades out and in again.
        tween::KillAll(true);
        ResetGameContinuation();
      },
      this);
}

void Manager::ResetGameContinuation() {
  Data::isPlayEffect = false;
  Data::idPopup = 0;
  CheckAbilitiContinue();
  if (Cells::instance != nullptr) Cells::instance->ResetEffect();
  const float entryDelay = static_cast<float>(Data::MATRIX_N - 1) * 0.1f;
  tween::DelayedCall(
      entryDelay,
      [this] {
        if (Cells::instance != nullptr) Cells::instance->EffectIn();
        BlocksIn();
      },
      this);
  if (VariantRules::Current().isTimed) FlowSeams::Current().timeCount.SetActive(true, TIMED_GAME_SECONDS);
}
