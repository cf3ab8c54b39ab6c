/*
 * Looks at the live board, tray and score and then at the saved game file, and describes the first
 * thing found wrong. The checks read the game's global instances and pass over those that do not
 * exist, so they can run before a board or a game is there. Only the score check carries memory
 * from call to call: the last score of each variant, which also lets it notice new games.
 */
#include "app/sim/PlayInvariants.h"

#include <array>

#include "game/board/Cells.h"
#include "game/board/Data.h"
#include "game/flow/Block.h"
#include "game/flow/Manager.h"
#include "game/flow/SavedGameRules.h"
#include "game/storage/PlayerPrefs.h"
#include "game/storage/PrefsFormat.h"
#include "platform/engine/Application.h"
#include "platform/engine/DurableFile.h"

namespace sim {

// The score check comes second, so when the board or tray is broken the remembered scores stay as
// they were.
std::optional<std::string> PlayInvariants::Check() {
  if (auto broken = CheckBoardAndTray()) return broken;
  if (auto broken = CheckScore()) return broken;
  return CheckSavedGameOnDisk();
}

std::optional<std::string> PlayInvariants::CheckBoardAndTray() const {
  if (const Cells* cells = Cells::instance; cells != nullptr && !cells->transformsCells.empty()) {
    const std::size_t n = static_cast<std::size_t>(Data::MATRIX_N);
    if (cells->cells.size() != n || cells->transformsCells.size() != n)
      return "the board is not " + std::to_string(n) + " x " + std::to_string(n);
    for (std::size_t i = 0; i < n; ++i) {
      if (cells->cells[i].size() != n) return "board row " + std::to_string(i) + " is not " + std::to_string(n) + " long";
      for (std::size_t j = 0; j < n; ++j) {
        const Cell* cell = cells->cells[i][j];
        if (cell == nullptr) return "board cell " + std::to_string(i) + "," + std::to_string(j) + " is missing";
        if (cell->Status() < 0 || cell->Status() > 5)
          return "board cell " + std::to_string(i) + "," + std::to_string(j) + " has status " + std::to_string(cell->Status());
      }
    }
  }
  if (const Manager* manager = Manager::instance) {
    std::array<int, 3> inSlot{};
    for (const Block* block : manager->blocks) {
      // The range test must come first, since the slot number then indexes the three counters.
      if (block->idPosInBot < 0 || block->idPosInBot > 2) return "a piece is in slot " + std::to_string(block->idPosInBot);
      if (++inSlot[static_cast<std::size_t>(block->idPosInBot)] > 1)
        return "slot " + std::to_string(block->idPosInBot) + " holds two pieces";
    }
  }
  return std::nullopt;
}

std::optional<std::string> PlayInvariants::CheckScore() {
  const Manager* manager = Manager::instance;
  if (manager == nullptr) return std::nullopt;
  const int score = manager->score;
  if (score < 0) return "the score is " + std::to_string(score);
  if (manager->bestScore < score)
    return "the best score " + std::to_string(manager->bestScore) + " is below the score " + std::to_string(score);
  // While a game is running the stored best is allowed to lag behind; it is compared only once the
  // game is over.
  if (Data::isGameOver) {
    const int stored = Utilities::PlayerPrefs::GetInt(Data::KEY_BEST_SCORE);
    if (stored < score)
      return "the game ended with " + std::to_string(score) + " but the stored best is " + std::to_string(stored);
  }
  // Only a new game, which starts at 0, may show a lower score than the last check saw.
  const auto last = lastScore_.find(Data::idTypeGame);
  // With 120 remembered, a score of 0 counts one more game, while 50 is reported as a fall. A
  // variant met for the first time has no entry and is only recorded.
  if (last != lastScore_.end() && score < last->second) {
    if (score != 0) return "the score fell from " + std::to_string(last->second) + " to " + std::to_string(score);
    ++gamesSeen_;
  }
  lastScore_[Data::idTypeGame] = score;
  return std::nullopt;
}

// Read from the file, as the next start would, not from the store's memory.
std::optional<std::string> PlayInvariants::CheckSavedGameOnDisk() {
  const std::string path = engine::Application::persistentDataPath() + "/PlayerPrefs.txt";
  const engine::DurableFile::ReadResult file = engine::DurableFile::Read(path);
  if (file.status == engine::DurableFile::ReadStatus::Unreadable) return path + " cannot be read: " + file.error;
  // A missing file is no failure, nor is a file without the key below: there is then no saved game
  // to check.
  if (file.status == engine::DurableFile::ReadStatus::Missing) return std::nullopt;
  const Utilities::PrefsTable table = Utilities::ReadFileContent(file.bytes);
  const auto saved = table.find(Data::KEY_GAME_DATA);
  if (saved == table.end()) return std::nullopt;
  const std::string* text = std::get_if<std::string>(&saved->second);
  if (text == nullptr) return "the saved game " + Data::KEY_GAME_DATA + " is not text";
  const std::optional<GameData> record = GameData::Parse(*text);
  if (!record) return "the saved game " + Data::KEY_GAME_DATA + " does not parse";
  RecordLimits limits;
  limits.boardSize = Data::MATRIX_N;
  // The number of piece kinds is known only from a live Manager; without one that limit keeps its
  // default.
  if (Manager::instance != nullptr) limits.pieceKinds = static_cast<int>(Manager::instance->objectPrefabs.size());
  const RestorableGame restorable = RestorableRecord(*record, limits);
  // A record may parse and still hold values that are skipped on restoring; even one is a failure.
  if (restorable.skipped > 0)
    return "the saved game holds " + std::to_string(restorable.skipped) + " values the game would not restore";
  return std::nullopt;
}

}  // namespace sim
