#pragma once
// The settings panel, over the play screen or over the menu: the sound and music switches
// (each stored and written to disk at once) and the buttons resume, restart, home, rank, rate,
// privacy policy and exit; which of them a scene shows is the scene's choice. Opening and
// closing pulse the frame; in the timed game the countdown is paused while the panel is open.
// One per scene, in instance; a second copy destroys itself.

#include "platform/engine/GameObject.h"
#include "platform/engine/UI.h"

class Setting : public engine::Component {
 public:
  static inline Setting* instance = nullptr;

  engine::Image* sprSoundOff = nullptr;
  engine::Image* sprMusicOff = nullptr;
  engine::Image* blackImage = nullptr;
  engine::GameObject* frame = nullptr;

  void SetActive(bool isActive);

  void SoundButton();
  void MusicButton();
  void ResumeButton();
  void ReSetButton();
  void HomeButton();
  void RankButton();
  void RateButton();
  void Policy();
  void ExitButton();

  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowSwitches();
  void ClearPause();
};
