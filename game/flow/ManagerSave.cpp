// The saved game and the tutorial steps, both GameData records: writing the running game to
// the preference store (on app pause and when leaving for the menu), reading it back when the
// scene opens, loading a tutorial step, and the developer file from which steps are authored.
//
// Stored text is never trusted: text that is not a record starts a new game, and values no
// game could have written are skipped while the rest is restored (SavedGameRules).

#include <fstream>
#include <optional>
#include <vector>

#include "game/board/Cells.h"
#include "game/board/Data.h"
#include "game/board/VariantRules.h"
#include "game/flow/Block.h"
#include "game/flow/FlowSeams.h"
#include "game/flow/Manager.h"
#include "game/flow/SavedGameRules.h"
#include "game/storage/PlayerPrefs.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"

namespace {

int StoredBestScore() { return Utilities::PlayerPrefs::GetInt(Data::KEY_BEST_SCORE); }

}  // namespace

void Manager::OnApplicationPause(bool paused) {
  if (paused && !Data::isGameOver) SaveGameData();
}

GameData Manager::CurrentRecord() const {
  GameData record;
  record.score = score;
  if (Cells::instance != nullptr) record.cells = Cells::instance->GetCellsData();
  record.countStep = countStep;
  for (const Block* block : blocks) record.blocks.push_back(block->GetBlockData());
  return record;
}

void Manager::SaveGameData() {
  // Until the game is on the board there is nothing to save, and writing would replace the
  // stored game with an empty one.
  if (!isGameLoaded) return;
  GameData record = CurrentRecord();
  if (VariantRules::Current().isTimed) {
    // With no countdown in the scene there are no seconds to keep; 0 would end the game on load.
    const std::optional<float> left = FlowSeams::Current().timeCount.countTimeLeft();
    record.countTimeLeft = left.value_or(TIMED_GAME_SECONDS);
  }
  Utilities::PlayerPrefs::SetString(Data::KEY_GAME_DATA, record.ToJsonText());
  Utilities::PlayerPrefs::Flush();
}

void Manager::LoadGameData() {
  FlowSeams& seams = FlowSeams::Current();
  const VariantRules& rules = VariantRules::Current();
  bestScore = StoredBestScore();
  seams.gamePlayUI.SetBest(bestScore);

  const std::string text = Utilities::PlayerPrefs::GetString(Data::KEY_GAME_DATA);
  const std::optional<GameData> record = text.empty() ? std::nullopt : GameData::Parse(text);
  if (!text.empty() && !record) engine::Debug::LogWarning("saved game " + Data::KEY_GAME_DATA + " is unreadable");
  if (!record) {
    SpawBlock(PIECES_PER_SET);
    if (rules.isTimed) seams.timeCount.SetActive(true, TIMED_GAME_SECONDS);
  } else {
    const GameData restored = RestoreRecord(*record, true);
    if (rules.isTimed) seams.timeCount.SetActive(true, restored.countTimeLeft);
    if (rules.hasBombs) countStep = restored.countStep;
  }
  CheckAbilitiContinue();
}

void Manager::ReadFile() {
  const std::string name = "Help/help_start_" + std::to_string(Data::countHelp);
  const std::optional<std::string> text = engine::Resources::LoadText(name);
  const std::optional<GameData> record = text ? GameData::Parse(*text) : std::nullopt;
  if (!record) {
    // Without its step the tutorial cannot be shown: the player gets an ordinary game instead.
    // The counter stays unstored, so the tutorial is offered again once its steps are there.
    engine::Debug::LogWarning("tutorial step " + name + " is missing or unreadable");
    Data::countHelp = TUTORIAL_STEPS;
    return;
  }
  RestoreRecord(*record, false);
  CheckAbilitiContinue();
}

GameData Manager::RestoreRecord(const GameData& stored, bool withTimeTokens) {
  FlowSeams& seams = FlowSeams::Current();
  const VariantRules& rules = VariantRules::Current();
  RecordLimits limits;
  limits.boardSize = Data::MATRIX_N;
  limits.jewelCount = JEWEL_COUNT;
  limits.pieceKinds = static_cast<int>(objectPrefabs.size());
  limits.traySlots = static_cast<int>(Data::POS_BLOCK_BOT.size());
  limits.fallbackSeconds = rules.isTimed ? TIMED_GAME_SECONDS : 0;
  const RestorableGame game = RestorableRecord(stored, limits);
  if (game.skipped > 0)
    engine::Debug::LogWarning("saved game " + Data::KEY_GAME_DATA + ": " + std::to_string(game.skipped) +
                              " values no game could have written were skipped");
  const GameData& record = game.record;
  SetScore(record.score);

  Cells* cells = Cells::instance;
  if (cells != nullptr && !cells->transformsCells.empty()) {
    for (const GameData::CellData& c : record.cells) {
      cells->SetActiveCell(true, c.idSprite, c.status, c.i, c.j);
      if (c.status == 3 && rules.hasBombs) seams.cells.CreateBomb(c.i, c.j, c.count);
      if (c.status == 4) seams.cells.CreateRocket(c.i, c.j);
      if (c.status == 5 && rules.isTimed && withTimeTokens) seams.cells.CreateAddTime(c.i, c.j, c.addTime);
    }
  }

  for (const GameData::BlockData& b : record.blocks)
    if (Block* block = CreateBlock(b.id, b.idPosInBot, b.idTypeJewel)) blocks.push_back(block);
  return record;
}

void Manager::SaveFile(const std::string& name) {
  // The data folder is the program's own and may be read-only: authored steps are copied
  // from here into assets/ by hand.
  const std::string path = engine::Application::persistentDataPath() + "/" + name + ".json";
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << CurrentRecord().ToJsonText();
  if (!file) engine::Debug::LogWarning("could not write " + path);
}
