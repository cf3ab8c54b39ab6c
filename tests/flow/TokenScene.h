#pragma once
// The play scene with tokens on the board: boards drawn in ASCII where 'B' is a bomb, 'T' a
// time token and 'R' a rocket (each on a filled cell), counts given beside the drawing, and
// helpers that read the token keepers and the countdown.

#include <map>
#include <utility>

#include "game/board/PoolAddTime.h"
#include "game/board/PoolsBomb.h"
#include "game/board/PoolsRocket.h"
#include "game/flow/TimeCount.h"
#include "tests/flow/PlaySceneFixture.h"

// Counts of the bombs or time tokens of a drawing, by (row, column).
using TokenCounts = std::map<std::pair<int, int>, int>;

// Top row first. Bombs take their count from counts, time tokens their seconds.
inline std::vector<GameData::CellData> TokenBoard(const std::vector<std::string>& rowsTopFirst,
                                                  const TokenCounts& counts = {}) {
  std::vector<GameData::CellData> cells;
  const int n = static_cast<int>(rowsTopFirst.size());
  for (int i = 0; i < n; ++i) {
    const std::string& row = rowsTopFirst[static_cast<size_t>(n - 1 - i)];
    for (int j = 0; j < static_cast<int>(row.size()); ++j) {
      const char c = row[static_cast<size_t>(j)];
      const auto found = counts.find({i, j});
      const int count = found != counts.end() ? found->second : 0;
      if (c == '#') cells.emplace_back(i, j, 0, 1, 0, 0);
      if (c == 'B') cells.emplace_back(i, j, 3, 3, count, 0);
      if (c == 'R') cells.emplace_back(i, j, 1, 4, 0, 0);
      if (c == 'T') cells.emplace_back(i, j, 2, 5, 0, count);
    }
  }
  return cells;
}

class TokenScene : public PlayScene {
 protected:
  // A player past the tutorial who has seen both tips, so no tip panel holds the countdown.
  static void SeasonedPlayer() {
    TutorialDone();
    Utilities::PlayerPrefs::SetBool(Data::KEY_TIP_TIME, true);
    Utilities::PlayerPrefs::SetBool(Data::KEY_TIP_BOOMB, true);
  }

  // A variant's game restored from a drawing, pieces and, for the timed variant, seconds left.
  void BootGame(int variant, const std::vector<std::string>& rows, const TokenCounts& counts,
                std::vector<GameData::BlockData> pieces, int countStep = 0, float secondsLeft = 0) {
    Boot(variant, [&] {
      SeasonedPlayer();
      GameData game = SavedGame(10, TokenBoard(rows, counts), std::move(pieces));
      game.countStep = countStep;
      game.countTimeLeft = secondsLeft;
      StoreGame(game);
    });
  }

  // Replaces the tray with one piece of this kind in the middle slot, at rest.
  Block* Offer(int kind) {
    manager().ResetBlock();
    Block* piece = manager().CreateBlock(kind, 1, 4);
    manager().blocks.push_back(piece);
    manager().BlocksIn();
    app().Run(0.6f);
    return piece;
  }

  // Presses the piece and waits for its lift; the finger then stays on the screen.
  void Lift(Block* piece) {
    const engine::Vector3 start = piece->transform()->position();
    Touch(start, engine::TouchPhase::Began);
    for (int frame = 0; frame < 8; ++frame) Touch(start, engine::TouchPhase::Stationary);
  }
  // Moves the lifted piece's anchor over cell (i, j) and holds it there for some frames.
  void HoldOver(Block* piece, int i, int j, int frames = 12) {
    const engine::Vector3 anchor = piece->trans[0]->localPosition() * Data::SCALE_MOVE;
    const engine::Vector3 cell = Data::MatrixToPos(i, j);
    const engine::Vector3 finger(cell.x - anchor.x, cell.y - anchor.y - kLiftAboveFinger, 0);
    Touch(finger, engine::TouchPhase::Moved);
    for (int frame = 0; frame < frames; ++frame) Touch(finger, engine::TouchPhase::Stationary);
  }

  std::vector<Bomb*>& bombs() { return PoolsBomb::instance->listBomb; }
  std::vector<TimeAdd*>& timeTokens() { return PoolAddTime::instance->listAddTime; }
  std::vector<Rocket*>& rockets() { return PoolsRocket::instance->pooledObjects; }
  int flying() { return PoolsRocket::instance->FlyingCount(); }
  TimeCount& countdown() { return *TimeCount::instance; }

  int Status(int i, int j) { return cells().cells[i][j]->Status(); }
  int CountOf(const std::string& sound) {
    int count = 0;
    for (const auto& played : app().platform().playedSounds()) count += played.name == sound ? 1 : 0;
    return count;
  }
  // Live objects with this name, not yet destroyed.
  int Live(const std::string& name) {
    int count = 0;
    for (engine::GameObject* o : app().world().objects()) count += o->name() == name && !o->isDestroyPending() ? 1 : 0;
    return count;
  }
};
