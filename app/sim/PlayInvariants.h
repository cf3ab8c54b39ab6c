#pragma once
// What a player relies on, checked from outside the game after any step: the board is N x N
// cells whose statuses are digits 0 to 5, no tray slot holds two pieces, a game's score never
// falls (a new game starts from 0), the best score is never below the score of a game that
// ended, and the saved game on disk always reads back as a record the game would restore
// whole.

#include <map>
#include <optional>
#include <string>

namespace sim {

class PlayInvariants {
 public:
  // The first invariant that does not hold now, described; nothing when all hold.
  std::optional<std::string> Check();
  int gamesSeen() const { return gamesSeen_; }

 private:
  std::optional<std::string> CheckBoardAndTray() const;
  std::optional<std::string> CheckScore();
  static std::optional<std::string> CheckSavedGameOnDisk();

  std::map<int, int> lastScore_;  // per variant: the score of its game at the last check
  int gamesSeen_ = 0;
};

}  // namespace sim
