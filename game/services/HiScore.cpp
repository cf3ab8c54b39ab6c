#include "game/services/HiScore.h"

#include <cstdio>

void HiScore::setName(const std::string& playerName) {
  if (txtName != nullptr) txtName->text = playerName;
}

void HiScore::setScore(int score) {
  if (txtScore != nullptr) txtScore->text = std::to_string(score);
}

void HiScore::setStt(int stt) {
  if (txtStt == nullptr) return;
  // Formatted whole: GCC 12 at -O3 warns falsely (-Wrestrict) on "#" + std::to_string.
  char label[16];
  std::snprintf(label, sizeof label, "#%d", stt);
  txtStt->text = label;
}

void HiScore::setAvt(int) {}
