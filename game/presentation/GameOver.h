#pragma once
// The panel that closes a game: a title for the variant, then the final score and the best
// score counted up from zero over two seconds (with a tick every 0.287 s for the score), and
// the buttons home, replay, share, rate and rank. With a new best, the new-best panel opens over
// it half a second after it appears and the best is kept for the game services. One per play
// scene, in instance; a second copy destroys itself.

#include <cstdint>

#include "platform/engine/GameObject.h"
#include "platform/engine/UI.h"
#include "platform/tween/Tween.h"

class GameOver : public engine::Component {
 public:
  static inline GameOver* instance = nullptr;
  static constexpr float COUNT_SECONDS = 2.0f;
  static constexpr float TICK_SECONDS = 0.287f;
  static constexpr float NEW_BEST_DELAY_SECONDS = 0.5f;
  static constexpr int SMALL_FONT_FROM = 100000;
  static constexpr float SMALL_FONT_SIZE = 50;

  engine::Text* txtScore = nullptr;
  engine::Text* txtHighScore = nullptr;
  engine::GameObject* frame = nullptr;
  const engine::Sprite* title88 = nullptr;
  const engine::Sprite* title1010 = nullptr;
  const engine::Sprite* titleBomb = nullptr;
  const engine::Sprite* titleTime = nullptr;
  engine::Image* title = nullptr;

  int Score() const { return score; }
  void SetScoreShown(int value);
  int Best() const { return bestScore; }
  void SetBestShown(int value);

  void ResetScore();
  void SetScore(int score);
  void SetBest(int bestScore);
  void SetActive(bool isActive, bool isHigh);

  void HomeButton();
  void ReSetButton();
  void ShareButton();
  void RateButton();
  void RankButton();
  void StepTime();

  void Awake() override;
  void OnDestroy() override;

 private:
  std::int32_t score = 0;
  std::int32_t bestScore = 0;
  // The best the running count heads for: what the new-best panel shows and keeps.
  std::int32_t bestTarget = 0;
};
