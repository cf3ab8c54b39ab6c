/*
 * Draws one weighted random action at a time, applies it to the session, and checks the play
 * invariants after it. Step picks and performs the action and returns a short description; Run
 * keeps the latest descriptions so that a broken invariant can be printed with what led to it. The
 * draws come from one random source in a fixed order, so adding, dropping or reordering one
 * changes what a seed plays from there on.
 */
#include "app/sim/Monkey.h"

#include <deque>

#include "app/sim/PlayInvariants.h"
#include "app/sim/SimSession.h"
#include "game/board/Data.h"
#include "game/flow/Manager.h"
#include "platform/engine/Json.h"

namespace sim {

namespace {

// What a report of a broken invariant shows of the run that led there.
constexpr std::size_t kStepsShown = 20;

}  // namespace

std::string Monkey::Step() {
  const int width = session_.world().config().screenWidth, height = session_.world().config().screenHeight;
  // The braces fix the order of the two draws, x before y; as arguments of an ordinary call they
  // could be drawn in either order.
  auto anywhere = [&] { return engine::Vector2{Between(0, static_cast<float>(width)), Between(0, static_cast<float>(height))}; };
  // One roll from 0 to 99 is compared with rising bounds, so an action's share is the gap to the
  // bound before: touches 30%, drags 40, back 8, pause 6, replay 3, short waits 12, and the roll
  // 99 alone gives a long wait.
  const int roll = Below(100);
  if (roll < 30) {
    // A press, a few moves, and a release or a lost finger, anywhere: panels, buttons, pieces.
    const engine::Vector2 start = anywhere();
    session_.TouchScreen(engine::TouchPhase::Began, start);
    const int moves = Below(4);
    for (int k = 0; k < moves; ++k) session_.TouchScreen(engine::TouchPhase::Moved, anywhere());
    if (Below(8) == 0) {
      session_.NoTouch();
      return "touch lost";
    }
    session_.TouchScreen(Below(6) == 0 ? engine::TouchPhase::Canceled : engine::TouchPhase::Ended, anywhere());
    return "touch " + std::to_string(moves) + " moves";
  }
  if (roll < 70) {
    // Any cell of the board and a ring of two around it.
    const int n = Data::MATRIX_N > 0 ? Data::MATRIX_N : 8;
    // With n = 8, Below(12) gives 0 to 11, so rows and columns run from -2 to 9.
    const int slot = Below(3), row = Below(n + 4) - 2, column = Below(n + 4) - 2;
    session_.Drag(slot, row, column);
    return "drag " + std::to_string(slot) + " " + std::to_string(row) + " " + std::to_string(column);
  }
  if (roll < 78) {
    session_.Key(engine::KeyCode::Escape);
    return "back";
  }
  if (roll < 84) {
    session_.SetPaused(true);
    if (Below(2) == 0) session_.Wait(Between(0, 1));
    session_.SetPaused(false);
    return "pause, resume";
  }
  if (roll < 87) {
    // Any caller may replay, at any moment of a game, even twice in a row.
    if (Manager::instance == nullptr) return "replay (no game)";
    Manager::instance->RePlayButton();
    if (Below(3) == 0) {
      session_.StepFrame();
      // A frame has run since the first check, so the instance is looked up again before it is
      // used.
      if (Manager::instance != nullptr) Manager::instance->RePlayButton();
      return "replay twice";
    }
    return "replay";
  }
  if (roll < 99) {
    const float seconds = Between(0, 0.6f);
    session_.Wait(seconds);
    return "wait " + std::to_string(seconds);
  }
  const float seconds = Between(2, 20);
  session_.Wait(seconds);
  return "long wait " + std::to_string(seconds);
}

bool Monkey::Run(long long steps, std::ostream& out) {
  PlayInvariants invariants;
  std::deque<std::string> recent;
  for (long long step = 1; step <= steps; ++step) {
    recent.push_back(Step());
    if (recent.size() > kStepsShown) recent.pop_front();
    if (const std::optional<std::string> broken = invariants.Check()) {
      engine::Json report = {{"monkey", "broken"}, {"step", step}, {"invariant", *broken}};
      report["lastSteps"] = engine::Json(std::vector<std::string>(recent.begin(), recent.end()));
      out << report.dump() << "\n";
      return false;
    }
  }
  const engine::Json summary = {{"monkey", "done"},
                                {"steps", steps},
                                {"games", invariants.gamesSeen()},
                                {"simSeconds", session_.world().time().unscaledTime}};
  out << summary.dump() << "\n";
  return true;
}

}  // namespace sim
