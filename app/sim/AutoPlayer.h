#pragma once
// The bot: plays whole games in a row through the same touches a player would make, as fast
// as the game lets it, except against the clock, where it takes a quick player's moment to look
// before each move. Before each move it waits until the tray's pieces rest in their slots and no
// panel, rocket or game-over sequence holds the board; it then drags the piece the planner chose. It declines the second-chance offer (or, told to, accepts it and watches
// the advertisement to its end, declining when none is ready), closes tip and new-best panels with
// the back key, closes interstitials and the rating prompt with their buttons, and replays from
// the game-over panel. Each game is reported as one JSON line, the run as a last summary line.

#include <ostream>
#include <string>

#include "platform/engine/Json.h"

namespace sim {

class SimSession;

struct GameReport {
  int game = 0;
  int variant = 0;
  int score = 0;
  int moves = 0;   // pieces the game accepted
  int lines = 0;   // lines those moves cleared
  std::string endReason;
  std::string secondChance = "none";  // what the bot did with the offer: none, declined, accepted
  double simSeconds = 0;
};

engine::Json ToJson(const GameReport& report);

class AutoPlayer {
 public:
  AutoPlayer(SimSession& session, bool acceptsSecondChance) : session_(session), acceptsSecondChance_(acceptsSecondChance) {}

  // Plays `games` games, printing a line for each and the summary; false if a game got stuck.
  bool Play(int games, std::ostream& out);

 private:
  enum class Turn { Move, GameOver, Stuck };

  GameReport PlayOneGame(int number);
  // Steps frames until the bot may move or the game has ended.
  Turn WaitForTurn();
  bool MakeMove(GameReport& report);
  std::string EndReason() const;

  // Closes an interstitial or the rating prompt over the game, as a player who wants to play
  // on would; false when none is open.
  bool CloseServiceDialog();
  // Accepts the offer on screen; false when that is not possible now.
  bool AcceptSecondChance();

  SimSession& session_;
  bool acceptsSecondChance_ = false;
  std::string secondChance_;  // of the game being played
};

}  // namespace sim
