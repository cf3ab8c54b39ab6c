/*
 * Builds the grid of cells and carries out the board's steps on it: filling, finding full lines,
 * clearing, previewing and listing cells for a save. CheckFullCells marks the cells of full lines
 * with IsAbilityEat, and EatCells, given the same points, then clears the marked cells and removes
 * the marks. Previews use isAbilityFull instead and leave the status alone. Points index the grid
 * unchecked, so they must lie on the board, and the cells exist only once Start's delayed build
 * has run.
 */
#include "game/board/Cells.h"

#include <cstdlib>

#include "game/board/BoardSeams.h"
#include "game/board/Data.h"
#include "game/board/Delay.h"
#include "game/board/PoolsCellShadown.h"
#include "game/board/VariantRules.h"
#include "game/presentation/PoolCrack.h"
#include "game/presentation/Pools.h"
#include "platform/engine/SingleInstance.h"

namespace {

constexpr float kCellsDelay = 0.7f;  // the board is built this long after the scene starts
constexpr float kSoundVolume = 0.6f;

void PlaySound(const char* name) { BoardSeams::Current().soundManager.PlaySound(name, kSoundVolume); }

// The distinct rows (x) or columns (y) of a piece's points, in the order they first appear.
template <class Member>
std::vector<int> Distinct(const std::vector<BPoint>& matrix, Member member) {
  // A line listed twice would be counted and scored twice. Points (2,3), (3,3) and (3,4) give rows
  // 2, 3 and columns 3, 4.
  std::vector<int> lines;
  lines.reserve(matrix.size());
  for (const BPoint& p : matrix) {
    const int line = p.*member;
    bool seen = false;
    for (int known : lines) seen = seen || known == line;
    if (!seen) lines.push_back(line);
  }
  return lines;
}

}  // namespace

void Cells::Awake() { engine::ClaimInstance(instance, this); }

void Cells::Start() {
  // A board that is not the claimed instance builds no cells.
  if (instance != this) return;
  const size_t n = static_cast<size_t>(Data::MATRIX_N);
  // The grid has its full size at once, but holds null pointers until the delayed build replaces
  // them.
  cells.assign(n, std::vector<Cell*>(n, nullptr));
  RunAfter(
      kCellsDelay,
      [this] {
        cells = CreateCells(cellPrefab);
        SetTransformsCells();
      },
      this);
}

void Cells::OnDestroy() { engine::ReleaseInstance(instance, this); }

std::vector<std::vector<Cell*>> Cells::CreateCells(const std::string& cellTemplate) {
  const int n = Data::MATRIX_N;
  const float s = Data::scaleBlockTypeGame;
  std::vector<std::vector<Cell*>> grid(static_cast<size_t>(n), std::vector<Cell*>(static_cast<size_t>(n), nullptr));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      engine::GameObject* object = engine::GameObject::Instantiate(cellTemplate, transform());
      Cell* cell = object->GetComponent<Cell>();
      // Transparent from the start, so that the wave below has something to fade in.
      cell->Clear();
      object->transform()->set_localPosition(Data::MatrixToPos(i, j));
      object->transform()->set_localScale({s, s, s});
      grid[i][j] = cell;
      // A diagonal wave: the top-left cell first, the bottom-right cell last.
      cell->Effect(engine::Color::white(), n - 1 + j - i);
      // Shown only after it has its place, its size and its transparent face.
      object->SetActive(true);
    }
  }
  return grid;
}

void Cells::SetTransformsCells() {
  // Starts again from empty rows, so a second call does not append to the old lists.
  transformsCells.assign(cells.size(), {});
  for (size_t i = 0; i < cells.size(); ++i)
    for (Cell* cell : cells[i]) transformsCells[i].push_back(cell->transform());
}

void Cells::EffectIn() {
  const int n = N();
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) cells[i][j]->Effect(engine::Color::white(), n - 1 + j - i);
}

// The wave of EffectIn run backwards: on a board of 8, cell (0,7) has index 14 there and 0 here,
// so the corner that appeared last vanishes first.
void Cells::ResetEffect() {
  const int n = N();
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) cells[i][j]->Effect(engine::Color::clear(), i + n - 1 - j);
}

void Cells::ResetCells() {
  const int n = N();
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      SetActiveCell(false, 0, 0, i, j);
      // Must follow SetActiveCell, which paints the emptied face white. The grid then stays
      // invisible until EffectIn fades it in.
      cells[i][j]->Reset();
      cells[i][j]->Clear();
    }
  }
  BoardSeams& seams = BoardSeams::Current();
  // SetActiveCell only flags tokens as eaten; these calls remove them. No variant test is needed,
  // since an empty slot does nothing.
  seams.poolsBomb.PoolObject();
  seams.poolAddTime.PoolObject();
}

// Rows turn over from the bottom up, row 0 at once and row 7 after 0.7 s. Empty cells are left
// out.
void Cells::GameOverEffect() {
  const int n = N();
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (cells[i][j]->Status() != 0) cells[i][j]->Clear(0.1f * static_cast<float>(i));
}

// Switching on reaches occupied cells only, switching off reaches every cell, so a cell emptied in
// between does not keep its mask.
void Cells::SetSpriteMask(bool isActive) {
  if (N() == 0) return;
  for (auto& row : cells)
    for (Cell* cell : row)
      if (!isActive || cell->Status() != 0) cell->SetSpriteMask(isActive, 0);
}

bool Cells::IsActiveCell(int i, int j) const { return cells[i][j]->Status() != 0; }

std::vector<GameData::CellData> Cells::GetCellsData() const {
  BoardSeams& seams = BoardSeams::Current();
  const VariantRules& rules = VariantRules::Current();
  std::vector<GameData::CellData> data;
  const int n = N();
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const Cell* cell = cells[i][j];
      if (cell->Status() == 0) continue;
      // A variant without the token saves 0, as does a cell on which no token lies.
      const int count = rules.hasBombs ? seams.poolsBomb.CountAt(i, j) : 0;
      const int addTime = rules.isTimed ? seams.poolAddTime.CountAt(i, j) : 0;
      data.emplace_back(i, j, cell->IdSprite, cell->Status(), count, addTime);
    }
  }
  return data;
}

void Cells::SetActiveCell(bool isActive, int idSprite, int status, int i, int j) {
  cells[i][j]->SetActive(isActive, idSprite, status);
  if (isActive) return;
  // The token is only flagged here, so it stops counting at once but stays visible.
  // SetActiveEffect has it removed when the ripple arrives.
  if (VariantRules::Current().hasBombs) BoardSeams::Current().poolsBomb.EatAt(i, j);
  if (VariantRules::Current().isTimed) BoardSeams::Current().poolAddTime.EatAt(i, j);
}

void Cells::SetActiveCells(bool isActive, int idJewel, const std::vector<BPoint>& matrix) {
  // Each point brings its own status, so one piece can fill cells of different kinds.
  for (const BPoint& p : matrix) SetActiveCell(isActive, idJewel, p.status, p.x, p.y);
}

// Reads status rather than isAbilityFull, because a preview also raises the latter for cells the
// piece merely hovers over.
bool Cells::IsRowFull(int row) const {
  for (const Cell* cell : cells[row])
    if (cell->Status() == 0) return false;
  return true;
}

bool Cells::IsColumnFull(int column) const {
  for (const auto& row : cells)
    if (row[column]->Status() == 0) return false;
  return true;
}

void Cells::MarkForEating(Cell* cell) {
  cell->IsAbilityEat = true;
  // Noted while marking, because EatCell sets the status to 0 and the cell then no longer answers
  // as a rocket.
  if (cell->IsRocket()) Data::isHaveRocketFly = true;
}

int Cells::CheckFullCells(const std::vector<BPoint>& matrix, int idTypeBlock) {
  const int n = N();
  int count = 0;
  // Only lines through the placed points can have become full, so the rest of the board is not
  // searched.
  for (int r : Distinct(matrix, &BPoint::x)) {
    if (!IsRowFull(r)) continue;
    ++count;
    for (int j = 0; j < n; ++j) MarkForEating(cells[r][j]);
  }
  // Marking leaves the status as it is, so a full row does not open gaps in the columns tested
  // here. A cell on both lines is simply marked twice.
  for (int k : Distinct(matrix, &BPoint::y)) {
    if (!IsColumnFull(k)) continue;
    ++count;
    for (int i = 0; i < n; ++i) MarkForEating(cells[i][k]);
  }
  if (count >= 1) {
    PlaySound("erase");
    PlayPraiseSound(count);
    // Below 4 the points are not added, though the sounds and the label still come.
    if (Data::countHelp >= 4) BoardSeams::Current().manager.SetScore(GetScore(count));
    // Needs the marks set above, so it has to run before EatCells removes them.
    SetLabelScore(matrix, count, idTypeBlock);
  }
  return count;
}

// The argument is the number of lines cleared together, not a row index: 2 lines give 216 points,
// 5 or more give 1440. It must be at least 1, since 0 would also fall to the default.
int Cells::GetScore(int row) {
  switch (row) {
    case 1: return 72;
    case 2: return 216;
    case 3: return 432;
    case 4: return 864;
    default: return 1440;
  }
}

// Once per clear: the score and its label both ask for the points, and two voices of the same
// sound started together add up and clip.
void Cells::PlayPraiseSound(int row) {
  switch (row) {
    case 1: break;
    case 2: PlaySound("sound_good"); break;
    case 3: PlaySound("sound_great"); break;
    case 4: PlaySound("sound_amazing"); break;
    default: PlaySound("sound_exilent"); break;
  }
}

void Cells::SetLabelScore(const std::vector<BPoint>& matrix, int row, int idTypeBlock) {
  engine::Vector3 sum;
  int n = 0;
  for (const BPoint& p : matrix) {
    // Only the piece's own points on a cleared line count. If two of three are marked, at x 1.0
    // and 2.0, the label appears at x 1.5.
    if (!cells[p.x][p.y]->IsAbilityEat) continue;
    sum = sum + CellPosition(p.x, p.y);
    ++n;
  }
  // Without a marked point there is no centre, and the division below would be by zero.
  if (n < 1) return;
  const engine::Vector3 average = sum / static_cast<float>(n);
  BoardSeams& seams = BoardSeams::Current();
  seams.manager.PlaySkeletonGraphic(true);
  const int score = GetScore(row);
  seams.scoreAndEffect.SetActive(row, idTypeBlock, {average.x, average.y, -3.0f}, score);
}

void Cells::EatCells(const std::vector<BPoint>& matrix, int idSprite) {
  if (PoolCrack::instance != nullptr) PoolCrack::instance->PoolObject(true);
  const int n = N();
  // With a point at (2,3) and row 2 full, cell (2,7) gets delta -4 and bursts after 0.4 s, so the
  // clearing spreads outward from the piece.
  for (const BPoint& p : matrix) {
    // EatCell removes the mark, so a cell on two cleared lines is cleared once, by the first
    // point that shares its row or column; delta is the signed distance along that line.
    for (int j = 0; j < n; ++j)
      if (cells[p.x][j]->IsAbilityEat) EatCell(p.x, j, p.y - j, idSprite, false);
    for (int i = 0; i < n; ++i)
      if (cells[i][p.y]->IsAbilityEat) EatCell(i, p.y, p.x - i, idSprite, false);
  }
  PlaySound("erase");
}

bool Cells::EatCells() {
  bool anyOccupied = false;
  const int n = N();
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (cells[i][j]->Status() == 0) continue;
      anyOccupied = true;
      // Each cell bursts in its own colour, without a ripple. The colour is passed by value, so it
      // survives SetActive overwriting IdSprite.
      EatCell(i, j, 0, cells[i][j]->IdSprite, true);
    }
  }
  PlaySound("erase");
  return anyOccupied;
}

void Cells::EatCells(int i, int j) {
  // Works without marks and plays no sound; an empty cell is left alone.
  if (cells[i][j]->Status() != 0) EatCell(i, j, 0, cells[i][j]->IdSprite, false);
}

void Cells::EatCell(int i, int j, int delta, int idSprite, bool isReset) {
  // The cell is empty for the game from here on; what follows is only the delayed look, so a new
  // move need not wait for it.
  SetActiveCell(false, 0, 0, i, j);
  Cell* cell = cells[i][j];
  cell->isAbilityFull = false;
  // A mark left behind would let a later EatCells clear the cell again.
  cell->IsAbilityEat = false;
  cell->EatEffect(idSprite, delta, i, j, isReset);
  SetActiveEffect(idSprite, i, j, delta);
}

void Cells::SetActiveEffect(int idSprite, int i, int j, int delta) {
  // Times the mask, the bombs and the time tokens. The burst and the shadow multiply |delta| by
  // their own 0.1, so a change to DISTANCE_EFFECT does not move them.
  const float t = Data::DISTANCE_EFFECT * static_cast<float>(std::abs(delta));
  if (PoolsCellShadown::instance != nullptr) {
    // Keeps the cleared cell looking full until its turn in the ripple.
    if (CellShadown* shadow = PoolsCellShadown::instance->GetObjectForType("CellShadown", false, true, false)) {
      shadow->SetSprite(idSprite, engine::Color32{255, 255, 255, 255});
      shadow->SetTranform(1.0f, CellPosition(i, j), delta);
    }
  }
  cells[i][j]->SetSpriteMask(false, t);
  BoardSeams& seams = BoardSeams::Current();
  // Takes the signed delta instead of t, as the rocket keeper works out its own delay.
  seams.poolsRocket.SetInvisibleAt(i, j, delta);
  if (VariantRules::Current().hasBombs) seams.poolsBomb.PoolObjectAt(i, j, t);
  if (VariantRules::Current().isTimed) seams.poolAddTime.PoolObjectAt(i, j, t);
}

void Cells::SetSuggests(float scale, const std::vector<BPoint>& matrix, int idSprite) {
  // No landing hint appears while the game is paused.
  if (Data::isPauseGame || PoolsCellShadown::instance == nullptr) return;
  for (const BPoint& p : matrix) {
    CellShadown* shadow = PoolsCellShadown::instance->GetObjectForType("CellShadown", false, true, true);
    if (shadow == nullptr) continue;
    // Alpha 111 of 255 is about 44 percent, which sets the hint apart from the opaque cover used
    // in clearing.
    shadow->SetSprite(idSprite, engine::Color32{255, 255, 255, 111});
    shadow->SetTranform(scale, CellPosition(p.x, p.y));
  }
}

void Cells::CheckAbilitySpriteCells(const std::vector<BPoint>& matrix, int idSprite) {
  const int n = N();
  // Counts the piece as landed without touching the status: a row of 8 with 6 occupied cells
  // passes as full when the points cover its 2 gaps.
  for (const BPoint& p : matrix) cells[p.x][p.y]->isAbilityFull = true;
  for (int r : Distinct(matrix, &BPoint::x)) {
    bool full = true;
    // Stops at the first gap. ChangeSprite leaves isAbilityFull alone, so previewing a row does
    // not affect the column test.
    for (int j = 0; j < n && full; ++j) full = cells[r][j]->IsAbilityFull();
    if (full)
      for (int j = 0; j < n; ++j) cells[r][j]->ChangeSprite(idSprite, r, j);
  }
  for (int k : Distinct(matrix, &BPoint::y)) {
    bool full = true;
    for (int i = 0; i < n && full; ++i) full = cells[i][k]->IsAbilityFull();
    if (full)
      for (int i = 0; i < n; ++i) cells[i][k]->ChangeSprite(idSprite, i, k);
  }
}

void Cells::ResetAbilitySpriteCells(const std::vector<BPoint>& matrix) {
  if (matrix.empty()) return;
  const int n = N();
  // Takes back the marks of the preview, so matrix must hold the points given to
  // CheckAbilitySpriteCells. Cells left marked would make later previews see full lines that are
  // not there.
  for (const BPoint& p : matrix) cells[p.x][p.y]->isAbilityFull = cells[p.x][p.y]->Status() != 0;
  // Resets every line through the points, full or not, since which ones were previewed is not
  // recorded.
  for (int r : Distinct(matrix, &BPoint::x))
    for (int j = 0; j < n; ++j) cells[r][j]->ResetSprite(r, j);
  for (int k : Distinct(matrix, &BPoint::y))
    for (int i = 0; i < n; ++i) cells[i][k]->ResetSprite(i, k);
}

void Cells::SetUnique(const std::vector<BPoint>& matrix) {
  if (Pools::instance == nullptr) return;
  const float s = Data::scaleBlockTypeGame;
  for (const BPoint& p : matrix) {
    engine::GameObject* marker = Pools::instance->GetObjectForType("Suggest");
    if (marker == nullptr) continue;
    // In front of the cell, yet behind a landing hint, which lies 0.1 in front.
    marker->transform()->set_position(CellPosition(p.x, p.y) - engine::Vector3(0, 0, 0.05f));
    marker->transform()->SetParent(transform());
    // Set after the parent, so that the size is relative to the board like that of the cells.
    marker->transform()->set_localScale({s, s, s});
    // Remembered so that ResetUnique can hand back exactly these markers.
    listUnique.emplace_back(marker);
  }
}

void Cells::ResetUnique() {
  if (Pools::instance != nullptr)
    for (const auto& marker : listUnique) Pools::instance->PoolObject(marker.get(), 0);
  // Emptied even when the pool is gone, so the next ResetUnique does not meet old markers.
  listUnique.clear();
}
