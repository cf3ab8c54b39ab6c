// The board's token operations: placing bombs, rockets and time tokens on random occupied
// cells, putting them back on given cells, and the two countdowns (bombs per placement, time
// tokens per countdown tick).

#include "game/board/Cells.h"
#include "game/board/Data.h"
#include "game/board/PoolAddTime.h"
#include "game/board/PoolsBomb.h"
#include "game/board/PoolsRocket.h"
#include "platform/engine/Random.h"

namespace {

constexpr int kBombCount = 10;
constexpr int kFewestSeconds = 5;
constexpr int kMostSeconds = 10;
// How far in front of its cell a token lies: new tokens, and bombs put back from a saved game.
constexpr float kNewTokenInFront = 0.3f;
constexpr float kRestoredBombInFront = 0.1f;
constexpr engine::Color32 kTokenTint{255, 255, 255, 200};

bool HoldsToken(const Cell& cell) { return cell.IsBomb() || cell.IsRocket() || cell.IsAddTime(); }

}  // namespace

std::optional<BPoint> Cells::FindTokenCell() const {
  const int n = N();
  for (int draw = 0; draw < n * n; ++draw) {
    const int i = engine::Random::Range(0, n);
    const int j = engine::Random::Range(0, n);
    const Cell& cell = *cells[i][j];
    if (cell.Status() != 0 && !HoldsToken(cell)) return BPoint(i, j, cell.Status());
  }
  return std::nullopt;
}

void Cells::MarkTokenCell(int i, int j, int status) {
  cells[i][j]->set_Status(status);
  cells[i][j]->ChangeColor(kTokenTint);
}

engine::Vector3 Cells::TokenPosition(int i, int j, float inFront) const {
  return CellPosition(i, j) - engine::Vector3(0, 0, inFront);
}

bool Cells::SetActiveBomb() {
  if (PoolsBomb::instance == nullptr) return false;
  const std::optional<BPoint> cell = FindTokenCell();
  if (!cell) return false;
  MarkTokenCell(cell->x, cell->y, 3);
  Bomb* bomb = PoolsBomb::instance->GetObjectForType();
  if (bomb == nullptr) return false;
  bomb->SetTranform(TokenPosition(cell->x, cell->y, kNewTokenInFront), cell->x, cell->y);
  bomb->SetCount(kBombCount);
  return true;
}

void Cells::CreateBomb(int i, int j, int count) {
  if (PoolsBomb::instance == nullptr) return;
  Bomb* bomb = PoolsBomb::instance->GetObjectForType();
  if (bomb == nullptr) return;
  bomb->SetTranform(TokenPosition(i, j, kRestoredBombInFront), i, j);
  bomb->SetCount(count);
}

bool Cells::CheckExplose() {
  if (PoolsBomb::instance == nullptr) return false;
  // The explosion empties the keeper's list, so the walk goes over a copy.
  const std::vector<Bomb*> bombs = PoolsBomb::instance->listBomb;
  for (Bomb* bomb : bombs) {
    if (bomb->IsEat) continue;
    bomb->SetCount(bomb->Count - 1);
    if (bomb->Count < 1 && cells[bomb->IBomb][bomb->JBomb]->Status() != 0) {
      bomb->SetState(Bomb::STATE_EXPLODE);
      return true;
    }
  }
  return false;
}

void Cells::SetActiveRocket(int max) {
  for (int k = 0; k < max; ++k)
    if (const std::optional<BPoint> cell = FindTokenCell()) CreateRocket(cell->x, cell->y);
}

void Cells::CreateRocket(int i, int j) {
  if (PoolsRocket::instance == nullptr) return;
  MarkTokenCell(i, j, 4);
  if (Rocket* rocket = PoolsRocket::instance->GetRocket())
    rocket->SetTranform(TokenPosition(i, j, kNewTokenInFront), i, j);
}

void Cells::SetActiveAddTime(int max) {
  for (int k = 0; k < max; ++k)
    if (const std::optional<BPoint> cell = FindTokenCell())
      CreateAddTime(cell->x, cell->y, engine::Random::Range(kFewestSeconds, kMostSeconds + 1));
}

void Cells::CreateAddTime(int i, int j, int time) {
  if (PoolAddTime::instance == nullptr) return;
  MarkTokenCell(i, j, 5);
  TimeAdd* token = PoolAddTime::instance->GetObjectForType();
  if (token == nullptr) return;
  token->SetCount(time);
  token->SetTranform(TokenPosition(i, j, kNewTokenInFront), i, j);
}

void Cells::CheckAddTime() {
  if (PoolAddTime::instance == nullptr) return;
  // An expiring token leaves the keeper's list; the walk goes over a copy so that the token
  // after it still counts down on this tick.
  const std::vector<TimeAdd*> tokens = PoolAddTime::instance->listAddTime;
  for (TimeAdd* token : tokens) {
    if (token->IsEat) continue;
    token->SetCount(token->Count - 1);
    if (token->Count >= 1) continue;
    Cell* cell = cells[token->IAddTime][token->JAddTime];
    cell->set_Status(1);
    cell->ChangeColor(engine::Color::white());
    PoolAddTime::instance->PoolObject(token, 0);
  }
}
