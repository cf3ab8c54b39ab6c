/*
 * Builds one JSON snapshot of the running game by reading the scene's singletons, the static game
 * data and the labels on screen. Report is the entry point: it gathers the new sounds itself and
 * takes the other sections from the helpers above it, which look up their own singleton and share
 * nothing with each other. Lists with no source come out as empty arrays, while single things that
 * are not there, such as the hand or the leaderboard, come out as null. The reporter's own memory
 * is its position in the list of played sounds, so one reporter has to serve a whole run for
 * sounds not to be repeated.
 */
#include "app/sim/StateReport.h"

#include <cmath>
#include <limits>
#include <optional>

#include "game/board/Cells.h"
#include "game/board/Data.h"
#include "game/board/PoolAddTime.h"
#include "game/board/PoolsBomb.h"
#include "game/board/PoolsRocket.h"
#include "game/board/VariantRules.h"
#include "game/flow/Block.h"
#include "game/flow/FlowSeams.h"
#include "game/flow/Manager.h"
#include "game/presentation/GameOver.h"
#include "game/presentation/GamePlayUI.h"
#include "game/presentation/HighScore.h"
#include "game/presentation/MusicManager.h"
#include "platform/services/CallLog.h"
#include "game/presentation/ScoreAndEffect.h"
#include "game/presentation/NamedButton.h"
#include "game/services/LeaderBoard.h"

namespace sim {

double Rounded(double value) { return std::round(value * 1000) / 1000; }

namespace {

using engine::Json;

// Row strings, row 0 first: one character per cell from what `cellChar` makes of it.
template <class CellChar>
Json BoardRows(CellChar cellChar) {
  // Created as an array up front, so a scene without a board gives an empty list. Report calls
  // this twice, for the statuses and for the jewels, and both results share the same row and
  // column positions.
  Json rows = Json::array();
  if (Cells::instance == nullptr) return rows;
  for (const auto& row : Cells::instance->cells) {
    std::string line;
    // A null cell still takes a character, so the position in the string stays equal to the
    // column.
    for (const Cell* cell : row) line += cell != nullptr ? cellChar(*cell) : '?';
    rows.push_back(line);
  }
  return rows;
}

// Values outside 0 to 9 become '?', because a two-digit number such as 10 would push the later
// cells of its row one column to the right.
char Digit(int value) { return value >= 0 && value <= 9 ? static_cast<char>('0' + value) : '?'; }

// Pieces come in the order of the manager's list and null entries are dropped, so the index in
// this array is not the tray slot; read "slot" for that.
Json Tray() {
  Json tray = Json::array();
  if (Manager::instance == nullptr) return tray;
  for (const Block* piece : Manager::instance->blocks) {
    if (piece == nullptr) continue;
    Json cells = Json::array();
    // Cell offsets are the piece's own local ones, written as [x, y], not board cells.
    for (const BPoint& offset : piece->matrixLocal) cells.push_back(Json::array({offset.x, offset.y}));
    tray.push_back(Json{{"slot", piece->idPosInBot},
                        {"id", piece->id},
                        {"idSprite", piece->idSprite},
                        {"visible", piece->isVisible},
                        {"cells", cells}});
  }
  return tray;
}

// The board cells under the single-fit markers, each matched to the nearest cell.
Json UniqueCells() {
  // A marker is known here by its world position alone, so its cell is found by searching the
  // whole board for the closest one.
  Json unique = Json::array();
  Cells* board = Cells::instance;
  if (board == nullptr) return unique;
  for (const auto& marker : board->listUnique) {
    if (!marker) continue;
    const engine::Vector3 at = marker->transform()->position();
    int bestRow = -1, bestColumn = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < board->transformsCells.size(); ++i)
      for (size_t j = 0; j < board->transformsCells[i].size(); ++j) {
        const engine::Vector3 cell = board->transformsCells[i][j]->position();
        const float dx = cell.x - at.x, dy = cell.y - at.y, distance = dx * dx + dy * dy;
        // Squared distances order the same way as real ones, so no root is needed. For a marker at
        // x 1.1 between cells at 1 and 2 in its row, 0.01 beats 0.81. On a tie the cell found
        // first stays.
        if (distance < bestDistance) {
          bestDistance = distance;
          bestRow = static_cast<int>(i);
          bestColumn = static_cast<int>(j);
        }
      }
    // The row is still -1 when the board has no cells to compare with, and the marker is then left
    // out.
    if (bestRow >= 0) unique.push_back(Json::array({bestRow, bestColumn}));
  }
  return unique;
}

Json Music() {
  MusicManager* music = MusicManager::instance;
  const bool bg = music != nullptr && music->IsPlaying(music->audioSourceBG);
  const bool save = music != nullptr && music->IsPlaying(music->audioSourceSave);
  return Json{{"bg", bg}, {"save", save}};
}

// Null counts as hidden, so callers can pass an optional panel object without checking it first.
bool Shown(const engine::GameObject* object) { return object != nullptr && object->activeInHierarchy(); }

// What the play screen and its panels show now, as the player reads it.
Json Display() {
  // Every key exists from the start, so a reader finds null or an empty array rather than a
  // missing key.
  Json ui{{"score", nullptr}, {"best", nullptr}, {"gameOver", nullptr}, {"highScore", nullptr},
          {"popups", Json::array()}, {"praise", Json::array()}};
  if (GamePlayUI* counters = GamePlayUI::instance) {
    if (counters->txtScore != nullptr) ui["score"] = counters->txtScore->text;
    if (counters->txtBest != nullptr) ui["best"] = counters->txtBest->text;
  }
  GameOver* over = GameOver::instance;
  // Both labels must exist as well as the visible frame; otherwise the whole entry stays null
  // instead of being half filled.
  if (over != nullptr && Shown(over->frame) && over->txtScore != nullptr && over->txtHighScore != nullptr)
    ui["gameOver"] = Json{{"score", over->txtScore->text},
                          {"best", over->txtHighScore->text},
                          {"scoreFontSize", over->txtScore->fontSize}};
  HighScore* best = HighScore::instance;
  if (best != nullptr && Shown(best->frame) && best->txtScore != nullptr) ui["highScore"] = best->txtScore->text;
  if (ScoreAndEffect* popUps = ScoreAndEffect::instance) {
    // The positions and the texts are two parallel lists matched by index; stopping at the shorter
    // one keeps both reads in range.
    for (size_t k = 0; k < popUps->scores.size() && k < popUps->txtScores.size(); ++k) {
      engine::Transform* label = popUps->scores[k];
      if (!Shown(label->gameObject())) continue;
      const engine::Vector3 at = label->position();
      ui["popups"].push_back(Json{{"text", popUps->txtScores[k]->text}, {"x", Rounded(at.x)}, {"y", Rounded(at.y)}});
    }
    if (popUps->effect != nullptr && Shown(popUps->effect->gameObject()) && popUps->sprEffect != nullptr &&
        popUps->sprEffect->sprite != nullptr)
      ui["praise"].push_back(popUps->sprEffect->sprite->name);
  }
  return ui;
}

Json Buttons() {
  Json names = Json::array();
  for (const NamedButton* button : ReachableButtons()) names.push_back(button->name());
  return names;
}

Json Panels() {
  Json names = Json::array();
  for (const std::string& name : ShownPanels()) names.push_back(name);
  return names;
}

// The live bombs in the keeper's order; an eaten bomb waits for its removal and counts no more.
Json Bombs() {
  Json bombs = Json::array();
  if (PoolsBomb::instance == nullptr) return bombs;
  // Eaten bombs are not filtered out, so a reader counting live ones has to check "eaten".
  for (const Bomb* bomb : PoolsBomb::instance->listBomb)
    bombs.push_back(Json{{"i", bomb->IBomb}, {"j", bomb->JBomb}, {"count", bomb->Count}, {"eaten", bomb->IsEat}});
  return bombs;
}

Json Rockets() {
  Json rockets = Json::array();
  if (PoolsRocket::instance == nullptr) return rockets;
  for (const Rocket* rocket : PoolsRocket::instance->pooledObjects)
    rockets.push_back(Json{{"i", rocket->IRocket}, {"j", rocket->JRocket}});
  return rockets;
}

// A flying token is on its way to the countdown with its seconds.
Json TimeTokens() {
  Json tokens = Json::array();
  if (PoolAddTime::instance == nullptr) return tokens;
  for (const TimeAdd* token : PoolAddTime::instance->listAddTime)
    tokens.push_back(Json{{"i", token->IAddTime},
                          {"j", token->JAddTime},
                          {"count", token->Count},
                          {"eaten", token->IsEat},
                          {"flying", token->IsFlying()}});
  return tokens;
}

Json TimeLeft() {
  const std::optional<float> left = FlowSeams::Current().timeCount.countTimeLeft();
  // Null means there is no countdown, which differs from 0, a countdown that has run out.
  if (!VariantRules::Current().isTimed || !left) return nullptr;
  return Rounded(*left);
}

// The tutorial hand's point (the one its paths are given for) and its fingertip, where a finger
// following it would be; null when the scene has no hand.
Json Hand() {
  engine::Transform* hand = Manager::instance != nullptr ? Manager::instance->guid_hand : nullptr;
  if (hand == nullptr) return nullptr;
  const engine::Vector3 at = hand->position();
  // Starts at the hand's own point, so a hand without a "Fingertip" child reports the same
  // position twice.
  engine::Vector3 tipAt = at;
  for (engine::Transform* child : hand->children())
    if (child->gameObject()->name() == "Fingertip") tipAt = child->position();
  return Json{{"visible", hand->gameObject()->activeInHierarchy()},
              {"x", Rounded(at.x)},
              {"y", Rounded(at.y)},
              {"fingertip", Json::array({Rounded(tipAt.x), Rounded(tipAt.y)})}};
}

// A number the panel shows as text ("#4", "1480"); 0 when it shows none.
long long ShownNumber(const engine::Text* text) {
  if (text == nullptr) return 0;
  std::string digits;
  // Keeps the digits and drops everything else, so "#4" gives 4 and "1,480" gives 1480; a minus
  // sign would be lost too.
  for (char c : text->text)
    if (c >= '0' && c <= '9') digits += c;
  // Eighteen digits always fit in a long long and nineteen may not, so longer text gives 0 rather
  // than making stoll throw.
  return digits.empty() || digits.size() > 18 ? 0 : std::stoll(digits);
}

// The online leaderboard as the player sees it; null while nothing of it is on screen.
Json LeaderBoardState() {
  const LeaderBoard* board = LeaderBoard::instance;
  if (board == nullptr) return nullptr;
  const bool dimmed = board->imageShadow != nullptr && board->imageShadow->enabled();
  // Any one of the four signs is enough: the shadow, the frame, the notice or the loading object.
  if (!dimmed && !Shown(board->Frame) && !Shown(board->noti) && !Shown(board->loadingObject)) return nullptr;
  Json rows = Json::array();
  Json player = nullptr;
  for (size_t i = 0; i < board->hiScores.size(); ++i) {
    const HiScore* row = board->hiScores[i];
    if (!Shown(row->gameObject())) continue;
    const std::string name = row->txtName != nullptr ? row->txtName->text : "";
    // The last entry of hiScores is the player's own row: with 11 entries, index 10 goes to
    // "player" and 0 to 9 go to "rows". If that last row is hidden, "player" stays null.
    if (i + 1 == board->hiScores.size()) {
      player = Json{{"rank", ShownNumber(row->txtStt)}, {"name", name}, {"score", ShownNumber(row->txtScore)}};
    } else {
      rows.push_back(Json{{"name", name}, {"score", ShownNumber(row->txtScore)}});
    }
  }
  return Json{{"loading", Shown(board->loadingObject)},
              {"notice", Shown(board->noti)},
              {"rename", board->inputField != nullptr && Shown(board->inputField->gameObject())},
              {"rows", rows},
              {"player", player}};
}

}  // namespace

engine::Json StateReporter::Report(engine::World& world, const std::vector<engine::PlayedSound>& played) {
  Manager* manager = Manager::instance;
  Json sounds = Json::array();
  // Continues where the previous report stopped: with 3 sounds reported and 5 played, entries 3
  // and 4 are listed. This relies on the list only growing, since a shortened list would hide new
  // sounds until it passed the old position.
  for (; soundsReported_ < played.size(); ++soundsReported_) {
    const engine::PlayedSound& sound = played[soundsReported_];
    // The loop header still advances past a skipped entry, so looping sounds are not looked at
    // again.
    if (sound.loop) continue;  // the music, reported apart
    sounds.push_back(Json{{"name", sound.name}, {"volume", Rounded(sound.volume)}, {"t", Rounded(sound.time)}});
  }
  // Without a manager the score fields read as 0 and false, which looks the same as a fresh game;
  // the flags come from static data and are reported either way. In "jewels" a cell with status 0
  // is '.', so sprite 0 on a filled cell stays distinct as '0'.
  return Json{
      {"time", Rounded(world.time().unscaledTime)},
      {"scene", world.activeScene()},
      {"variant", Data::idTypeGame},
      {"board", BoardRows([](const Cell& cell) { return Digit(cell.status); })},
      {"jewels", BoardRows([](const Cell& cell) { return cell.status != 0 ? Digit(cell.IdSprite) : '.'; })},
      {"tray", Tray()},
      {"score", manager != nullptr ? manager->score : 0},
      {"bestScore", manager != nullptr ? manager->bestScore : 0},
      {"isHighScore", manager != nullptr && manager->isHighScore},
      {"isSaveMe", manager != nullptr && manager->isSaveMe},
      {"countStep", manager != nullptr ? manager->countStep : 0},
      {"flags",
       Json{{"isPauseGame", Data::isPauseGame},
            {"isGameOver", Data::isGameOver},
            {"isPlayEffect", Data::isPlayEffect},
            {"idPopup", Data::idPopup},
            {"countHelp", Data::countHelp},
            {"isHaveRocketFly", Data::isHaveRocketFly}}},
      {"unique", UniqueCells()},
      // The panels are read here once the scene holds them.
      {"bombs", Bombs()},
      {"rockets", Rockets()},
      {"rocketsFlying", PoolsRocket::instance != nullptr ? PoolsRocket::instance->FlyingCount() : 0},
      {"timeTokens", TimeTokens()},
      {"timeLeft", TimeLeft()},
      {"sounds", sounds},
      {"music", Music()},
      {"panels", Panels()},
      {"buttons", Buttons()},
      {"hand", Hand()},
      {"services", Json(services::CallLog::Current().TakeNew())},
      {"ui", Display()},
      {"leaderboard", LeaderBoardState()},
  };
}

}  // namespace sim
