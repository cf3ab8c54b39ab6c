// The token steps of a move: after a placement that clears nothing, a bomb (bomb variant),
// rockets (every variant) and time bonuses (timed variant) may appear; after every placement
// the bombs count down and may end the game. The board places and counts the tokens.

#include <cstdint>

#include "game/board/Data.h"
#include "game/board/VariantRules.h"
#include "game/flow/FlowSeams.h"
#include "game/flow/Manager.h"
#include "game/presentation/SoundManager.h"
#include "platform/engine/Random.h"

namespace {

constexpr int kMovesPerBomb = 6;
constexpr int kMaxTokensAtOnce = 4;
constexpr int kRocketChanceInHundred = 5;      // draws 0..4 of every hundred
constexpr int kAddTimeChanceInHundred = 20;    // draws 0..19 of every hundred
constexpr float kExplosionToGameOverSeconds = 1.0f;

// A draw from 1 to 999 whose last two digits fall below the chance.
bool Chance(int inHundred) { return engine::Random::Range(1, 1000) % 100 < inHundred; }

}  // namespace

void Manager::CreateBomb() {
  if (!VariantRules::Current().hasBombs) return;
  // While no cell can hold a bomb the count keeps growing: it stops at the top of its range.
  if (countStep < INT32_MAX) ++countStep;
  if (countStep < kMovesPerBomb) return;
  // With no cell to hold a bomb the next quiet move tries again.
  if (!FlowSeams::Current().cells.SetActiveBomb()) return;
  SoundManager::PlaySound("boomActive", 1.0f);
  countStep = 0;
}

void Manager::CreateRocket() {
  if (!Chance(kRocketChanceInHundred)) return;
  FlowSeams::Current().cells.SetActiveRocket(engine::Random::Range(1, kMaxTokensAtOnce + 1));
}

void Manager::CreateAddTime() {
  if (!VariantRules::Current().isTimed) return;
  if (!Chance(kAddTimeChanceInHundred)) return;
  FlowSeams::Current().cells.SetActiveAddTime(engine::Random::Range(1, kMaxTokensAtOnce + 1));
}

void Manager::CheckBomb() {
  if (!VariantRules::Current().hasBombs || !FlowSeams::Current().cells.CheckExplose()) return;
  SoundManager::PlaySound("boomBreak", 1.0f);
  SetTxtEnd(true, false);
  Data::isPauseGame = true;
  tween::DelayedCall(kExplosionToGameOverSeconds, [this] { GameOverFunction(); }, this);
}
