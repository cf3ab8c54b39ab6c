#include "app/sim/AutoPlayer.h"

#include <chrono>
#include <iostream>
#include <iterator>
#include <vector>

#include "app/sim/PlacementPlanner.h"
#include "app/sim/SimSession.h"
#include "app/sim/StateReport.h"
#include "game/board/Cells.h"
#include "game/board/Data.h"
#include "game/board/VariantRules.h"
#include "game/flow/Block.h"
#include "game/flow/FlowSeams.h"
#include "game/flow/Manager.h"
#include "game/presentation/MyResources.h"
#include "game/presentation/NamedButton.h"
#include "platform/services/HouseAds.h"
#include "platform/services/Services.h"

namespace sim {

namespace {

// Virtual seconds without a move or a change of panel after which a game counts as stuck.
constexpr double kStuckSeconds = 120;
// How long the bot looks at a finished game before it expects the new-best panel to appear.
constexpr double kNewBestPatienceSeconds = 2;
// Against the clock the bot looks at the board this long before each move, as a quick player
// does; elsewhere it moves as soon as the game lets it.
constexpr double kTimedThinkSeconds = 0.6;
// How long the bot waits for a panel to close after the back key before pressing it again.
constexpr double kBackKeyPatienceSeconds = 1;

double Now(SimSession& session) { return session.world().time().unscaledTime; }

bool ReadyToMove() {
  Manager* manager = Manager::instance;
  if (manager == nullptr || Cells::instance == nullptr || manager->blocks.empty()) return false;
  if (Data::isPauseGame || Data::isGameOver || Data::isHaveRocketFly || Data::idPopup != 0) return false;
  for (const Block* piece : manager->blocks)
    if (piece == nullptr || !SimSession::PieceAtRest(piece)) return false;
  return true;
}

Occupancy BoardOccupancy() {
  const int n = static_cast<int>(Cells::instance->cells.size());
  Occupancy board(n, std::vector<bool>(n, false));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) board[i][j] = Cells::instance->IsActiveCell(i, j);
  return board;
}

// Every placement the game would accept, by the game's own fit test, in tray order.
std::vector<Placement> AcceptedPlacements() {
  std::vector<Placement> placements;
  const int n = static_cast<int>(Cells::instance->cells.size());
  for (Block* piece : Manager::instance->blocks)
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        if (!Cells::instance->IsActiveCell(i, j) && piece->CheckAbilitiInMatrixBlock(i, j))
          placements.push_back(Placement{piece->idPosInBot, i, j, piece->GetMatrixWorld(i, j)});
  return placements;
}

}  // namespace

engine::Json ToJson(const GameReport& report) {
  return engine::Json{{"game", report.game},         {"variant", report.variant},
                      {"score", report.score},       {"moves", report.moves},
                      {"lines", report.lines},       {"endReason", report.endReason},
                      {"secondChance", report.secondChance},
                      {"simSeconds", Rounded(report.simSeconds)}};
}

bool AutoPlayer::Play(int games, std::ostream& out) {
  const auto wallStart = std::chrono::steady_clock::now();
  long long scoreSum = 0;
  bool allFinished = true;
  for (int game = 1; game <= games; ++game) {
    GameReport report = PlayOneGame(game);
    allFinished = allFinished && report.endReason != "stuck";
    scoreSum += report.score;
    out << ToJson(report).dump() << "\n" << std::flush;
    // The next game starts as a player's would: from the game-over panel's replay button.
    if (game < games && !session_.Replay()) {
      std::cerr << "vantor-sim: the game-over panel offered no replay after game " << game << "\n";
      return false;
    }
  }
  const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  engine::Json summary{{"games", games},
                       {"meanScore", Rounded(static_cast<double>(scoreSum) / games)},
                       {"wallSeconds", Rounded(wallSeconds)},
                       {"gamesPerSecond", Rounded(wallSeconds > 0 ? games / wallSeconds : 0)}};
  out << summary.dump() << "\n";
  return allFinished;
}

GameReport AutoPlayer::PlayOneGame(int number) {
  GameReport report;
  report.game = number;
  report.variant = Data::idTypeGame;
  secondChance_ = "none";
  const double start = Now(session_);
  double lastMove = start;
  for (;;) {
    Turn turn = WaitForTurn();
    if (turn == Turn::Move) {
      if (MakeMove(report)) {
        lastMove = Now(session_);
        continue;
      }
      // Nothing the game accepts: its move check is about to end the game or add pieces.
      session_.StepFrame();
      if (Now(session_) - lastMove <= kStuckSeconds) continue;
      turn = Turn::Stuck;
    }
    report.endReason = turn == Turn::Stuck ? "stuck" : EndReason();
    break;
  }
  report.score = Manager::instance != nullptr ? Manager::instance->score : 0;
  report.secondChance = secondChance_;
  report.simSeconds = Now(session_) - start;
  return report;
}

AutoPlayer::Turn AutoPlayer::WaitForTurn() {
  const double start = Now(session_);
  double gameOverSince = -1;
  double lastBackKey = -kBackKeyPatienceSeconds;
  double readySince = -1;
  const double thinkSeconds = VariantRules::Current().isTimed ? kTimedThinkSeconds : 0;
  for (;;) {
    const double now = Now(session_);
    if (CloseServiceDialog()) {
      // The game under it gets no touches until it is gone.
    } else if (Data::idPopup == 2) {
      // A player who set a new best sees its panel first and closes it before replaying.
      const bool newBestComing = Manager::instance != nullptr && Manager::instance->isHighScore &&
                                 FlowSeams::Current().highScore.SetActive.IsFilled();
      if (gameOverSince < 0) gameOverSince = now;
      if (!newBestComing || now - gameOverSince > kNewBestPatienceSeconds) return Turn::GameOver;
    } else if (Data::isViewVideo) {
      // Watching the advertisement to its end.
    } else if (Data::idPopup == 7 && acceptsSecondChance_ && AcceptSecondChance()) {
      secondChance_ = "accepted";
      continue;
    } else if (Data::idPopup == 7 || Data::idPopup == 10 || Data::idPopup == 11) {
      // Declines the second chance, closes the new-best or the tip panel. Once: a back key
      // pressed again while a panel closes starts its closing over, and it would never go.
      if (now - lastBackKey >= kBackKeyPatienceSeconds) {
        if (Data::idPopup == 7) secondChance_ = "declined";
        lastBackKey = now;
        session_.Key(engine::KeyCode::Escape);
        continue;
      }
    } else if (ReadyToMove()) {
      if (readySince < 0) readySince = now;
      if (now - readySince >= thinkSeconds - 1e-9) return Turn::Move;
    } else {
      readySince = -1;
    }
    if (now - start > kStuckSeconds) return Turn::Stuck;
    session_.StepFrame();
  }
}

bool AutoPlayer::AcceptSecondChance() {
  // The panel still pulses in, or the advertisement was not ready: the button says which.
  services::HouseAds* ads = services::Services::Current().houseAds();
  if (ads != nullptr && !ads->IsRewardedVideoAvailable()) return false;
  return session_.TapButton("SaveMe/OK") && Data::isViewVideo;
}

bool AutoPlayer::CloseServiceDialog() {
  for (const std::string& panel : ShownPanels()) {
    // The rewarded card is watched to its end; only an interstitial is closed.
    services::HouseAds* ads = services::Services::Current().houseAds();
    if (panel == "Advert" && ads != nullptr && ads->showing() == services::HouseAds::Card::Interstitial)
      return session_.TapButton("Advert/Close");
    if (panel == "Rating") return session_.TapButton("Rating/Later");
  }
  return false;
}

bool AutoPlayer::MakeMove(GameReport& report) {
  const std::optional<Choice> choice = ChoosePlacement(BoardOccupancy(), AcceptedPlacements());
  if (!choice) return false;
  const Placement& move = choice->placement;
  if (!session_.Drag(move.slot, move.row, move.column).placed) return false;
  ++report.moves;
  report.lines += choice->score.lines;
  return true;
}

// The end caption the game chose tells why it ended: no move left, time up or a bomb.
std::string AutoPlayer::EndReason() const {
  static const char* const kReasons[] = {"noMoves", "time", "bomb"};
  Manager* manager = Manager::instance;
  if (manager != nullptr && manager->spriteEnd != nullptr && manager->spriteEnd->sprite != nullptr &&
      MyResources::instance != nullptr) {
    const auto& captions = MyResources::instance->endsName;
    for (size_t k = 0; k < captions.size() && k < std::size(kReasons); ++k)
      if (captions[k] == manager->spriteEnd->sprite) return kReasons[k];
  }
  return "unknown";
}

}  // namespace sim
