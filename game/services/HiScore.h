#pragma once
// One row of the leaderboard panel: rank label (a row may have none), name and score.

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/UI.h"

class HiScore : public engine::Component {
 public:
  engine::Text* txtStt = nullptr;
  engine::Text* txtName = nullptr;
  engine::Text* txtScore = nullptr;

  void setName(const std::string& playerName);
  void setScore(int score);
  void setStt(int stt);
  // Avatars are carried by the server but not shown.
  void setAvt(int idAvt);
};
