#pragma once
// The game's side of the global leaderboard: reporting the best score ever set (the engine
// store's "bestScore") to the build's global board and opening that board's screen, signing
// in first when the player has not. The client keeps the sign-in; this asks it every time.
// One component lives for the whole run, in instance; a second copy destroys itself. It fills
// the slot the menu's and the panels' global-board buttons call.

#include "platform/engine/GameObject.h"

class GameServices : public engine::Component {
 public:
  static inline GameServices* instance = nullptr;

  void Awake() override;
  void OnDestroy() override;

  void ShowLeaderborad();
  void InitGp();
  void SignIn();
  void SignInCallback(bool success);
  void reportScore();
};
