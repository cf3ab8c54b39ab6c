#include "game/services/HiScore.h"

void HiScore::setName(const std::string& playerName) {
  if (txtName != nullptr) txtName->text = playerName;
}

void HiScore::setScore(int score) {
  if (txtScore != nullptr) txtScore->text = std::to_string(score);
}

void HiScore::setStt(int stt) {
  if (txtStt != nullptr) txtStt->text = "#" + std::to_string(stt);
}

void HiScore::setAvt(int) {}
