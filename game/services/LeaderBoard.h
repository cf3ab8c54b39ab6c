#pragma once
// The online leaderboard panel: a dark backdrop and a loading indicator while the board is
// fetched, then the panel with the variant's title, the leading players and, in the last row,
// the player's own rank, name and score; or a notice when nothing could be fetched. The player
// may rename from it: a name of fewer than 3 characters cannot be confirmed, and a confirmed
// name is stored and fetched with at once. Each scene has one panel, in instance; a second
// copy in the same scene destroys itself.

#include <cstdint>
#include <string>
#include <vector>

#include "game/services/HiScore.h"
#include "game/services/LeaderBoardData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UI.h"

class LeaderBoard : public engine::Component {
 public:
  static inline LeaderBoard* instance = nullptr;

  std::vector<HiScore*> hiScores;  // the last row is the player's own
  engine::GameObject* Frame = nullptr;
  engine::GameObject* noti = nullptr;
  engine::GameObject* loadingObject = nullptr;
  engine::GameObject* renameButton = nullptr;
  engine::Image* imageShadow = nullptr;
  engine::Button* okRename = nullptr;
  engine::InputField* inputField = nullptr;
  engine::Image* imgOkRename = nullptr;
  const engine::Sprite* title88 = nullptr;
  const engine::Sprite* title1010 = nullptr;
  const engine::Sprite* titleBomb = nullptr;
  const engine::Sprite* titleTime = nullptr;
  engine::Image* title = nullptr;

  void Awake() override;
  void OnDestroy() override;

  void Show();
  void Hide();
  void SetData(const std::vector<LeaderBoardData::Player>& list, int scorePlayer, int playerPos, int playerIDAvatar);
  void SetActiveNoti(bool isActive);
  void SetActiveLoading(bool isActive);
  void SetActiveRename(bool isActive);
  void ChangeValueInput();
  void OKRename();

  // Opened and not yet closed: a late reply fills only a panel that still waits for it.
  bool isOpen() const { return isOpen_; }
  int RowsAbovePlayer() const { return hiScores.empty() ? 0 : static_cast<int>(hiScores.size()) - 1; }

 private:
  std::int32_t idPopupPre = 0;
  bool isOpen_ = false;
};
