#pragma once
// The controller of the menu scene, the first screen of the game and the one a game returns
// to. It reloads the player's settings when it is created, starts the music, plays the intro,
// offers one button per variant (the timed, 10 x 10 and bomb ones only once the tutorial is
// done), and on a choice records it in Data, plays the outro, fades to black and opens the play
// scene. The back key closes the panel on top, or quits with none open.

#include "platform/engine/GameObject.h"
#include "platform/engine/UI.h"

class Menu : public engine::Component {
 public:
  static constexpr const char* PLAY_SCENE = "GamePlay";

  engine::RectTransform* top = nullptr;
  engine::RectTransform* title = nullptr;
  engine::RectTransform* bottom = nullptr;
  engine::RectTransform* character = nullptr;
  engine::RectTransform* button88 = nullptr;
  engine::RectTransform* buttonBomb = nullptr;
  engine::RectTransform* buttonRotate = nullptr;
  engine::RectTransform* button1010 = nullptr;
  engine::RectTransform* buttonRank = nullptr;
  engine::RectTransform* buttonRate = nullptr;
  engine::RectTransform* buttonShare = nullptr;
  engine::RectTransform* buttonSetting = nullptr;
  engine::Image* blackIn = nullptr;  // full-screen cover for the fade-out, inactive until then

  void Awake() override;
  void Start() override;
  void Update() override;

  // The variant buttons, with 8, 9, 10 or 11.
  void GotoGame(int typeBlock);
  void EffectIn();
  void EffectOut();
  void SettingClick();
  void RankClick();
  void RateClick();
  void ShareClick();

 private:
  void HandleBackKey();
  void FadeToPlayScene();

  bool isEndEffect = false;  // the menu accepts a variant: the intro is over and nothing was chosen
};
