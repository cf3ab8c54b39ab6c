#pragma once
// The second-chance offer: after the first dead end of a game with points, a panel offers to
// go on in exchange for a rewarded advertisement watched to the end. Accepting shows the
// advertisement and pauses every running animation until it closes; the reward clears a
// random 5 x 5 square of the board (AdMobController.Reward, then Manager.SaveMeEat) and closes
// the panel. An advertisement closed early grants nothing and leaves the offer open; when none
// is ready the panel says so and the decline button still ends the game. While the offer is
// open the second-chance music plays and the timed variant's countdown stands still.
// There is one panel, in instance; a second copy destroys itself.

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/UI.h"

class SaveMe : public engine::Component {
 public:
  static inline SaveMe* instance = nullptr;

  engine::Image* imageShadow = nullptr;   // dark backdrop, enabled while the panel is shown
  engine::RectTransform* Frame = nullptr;  // the panel with its two buttons
  engine::GameObject* txtNoVideo = nullptr;  // "no video right now", shown when none was ready

  void Awake() override;
  void OnDestroy() override;
  void OnEnable() override;
  void OnDisable() override;

  void Show();
  void Hide();
  void ButtonOK();
  void ButtonNoThank();
  // The toolkit's report of a rewarded advertisement watched to the end; both arguments are ignored.
  void RewardedAdCompletedHandler(const std::string& network, const std::string& placement);

 private:
  void Pulse(bool hideWhenDone);
  void OnAdvertisementClosed();

  int rewardedSubscription_ = 0;
  int closedSubscription_ = 0;
  bool isWatching_ = false;  // our rewarded advertisement is on screen
};
