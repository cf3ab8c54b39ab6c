#pragma once
// The board: the N x N grid of cells of the current variant, the rules that find the rows and
// columns a placement completes, the points they are worth, the clearing ripple, and the
// placement preview (landing hints, crack preview, single-fit marker). The model is the status
// code of each cell and changes at once; every look (sprites, shadows, bursts, labels) trails
// behind on real-time delays and nothing waits for it. One board per scene, in instance.
//
// Grids are indexed [i][j]: row i from the bottom, column j from the left. Other components
// (tokens, sounds, the play controller, the score pop-up) are reached through BoardSeams.

#include <optional>
#include <string>
#include <vector>

#include "game/board/BPoint.h"
#include "game/board/Cell.h"
#include "game/flow/GameData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class Cells : public engine::Component {
 public:
  static inline Cells* instance = nullptr;

  std::vector<std::vector<Cell*>> cells;
  std::vector<std::vector<engine::Transform*>> transformsCells;
  std::string cellPrefab = "Cell";  // template of one cell
  std::vector<engine::Ref<engine::GameObject>> listUnique;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Builds the cells under the board and starts their diagonal fade-in.
  std::vector<std::vector<Cell*>> CreateCells(const std::string& cellTemplate);
  void SetTransformsCells();
  void EffectIn();
  void ResetEffect();
  void ResetCells();
  void GameOverEffect();
  void SetSpriteMask(bool isActive);

  bool IsActiveCell(int i, int j) const;
  std::vector<GameData::CellData> GetCellsData() const;

  void SetActiveCell(bool isActive, int idSprite, int status, int i, int j);
  void SetActiveCells(bool isActive, int idJewel, const std::vector<BPoint>& matrix);

  // Marks the full rows and columns that the placed points touch; returns how many there are.
  int CheckFullCells(const std::vector<BPoint>& matrix, int idTypeBlock);
  // Points for `row` lines completed at once.
  int GetScore(int row);
  // The praise sound of `row` lines completed at once (none for a single line).
  void PlayPraiseSound(int row);
  void SetLabelScore(const std::vector<BPoint>& matrix, int row, int idTypeBlock);

  // Clears the cells marked by the last CheckFullCells, rippling out from the placed points.
  void EatCells(const std::vector<BPoint>& matrix, int idSprite);
  // Clears every occupied cell; true when there was at least one.
  bool EatCells();
  // Clears (i, j) at once if it is occupied.
  void EatCells(int i, int j);
  void EatCell(int i, int j, int delta, int idSprite, bool isReset);
  void SetActiveEffect(int idSprite, int i, int j, int delta);
  // The second chance: the occupied cells of rows xRandom to xRandom + 4 and columns yRandom
  // to yRandom + 4 shake, then all 25 cells clear, the game goes on and the move check runs.
  void EatCellsSaveMe(int xRandom, int yRandom);

  // Placement preview.
  void SetSuggests(float scale, const std::vector<BPoint>& matrix, int idSprite);
  void CheckAbilitySpriteCells(const std::vector<BPoint>& matrix, int idSprite);
  // An empty matrix means the piece has no board position yet.
  void ResetAbilitySpriteCells(const std::vector<BPoint>& matrix);
  void SetUnique(const std::vector<BPoint>& matrix);
  void ResetUnique();

  // Tokens. New ones go on a random occupied cell without a token; the Create operations put
  // one on a given cell (a restored game), whose status the caller has already set.
  bool SetActiveBomb();  // true when a bomb was placed
  void CreateBomb(int i, int j, int count);
  // Counts every bomb down; true when one went off, which takes all of them away.
  bool CheckExplose();
  void SetActiveRocket(int max);
  void CreateRocket(int i, int j);
  void SetActiveAddTime(int max);
  void CreateAddTime(int i, int j, int time);
  // One countdown tick for the time tokens; an expired token leaves an ordinary jewel.
  void CheckAddTime();

 private:
  // 0 until the cells exist (they are built a moment after the scene starts), so that every
  // pass over the board before then does nothing.
  int N() const { return static_cast<int>(transformsCells.size()); }
  engine::Vector3 CellPosition(int i, int j) const { return transformsCells[i][j]->position(); }
  bool IsRowFull(int row) const;
  bool IsColumnFull(int column) const;
  void MarkForEating(Cell* cell);
  void ClearSaveMeSquare(int xRandom, int yRandom);

  int countShakeSaveMe = 0;  // shakes of the second-chance square still running

  // A random occupied cell without a token, in at most N x N draws.
  std::optional<BPoint> FindTokenCell() const;
  // Gives cell (i, j) a token's status and the token's lighter tint.
  void MarkTokenCell(int i, int j, int status);
  // Where a token on (i, j) lies: in front of the cell by inFront.
  engine::Vector3 TokenPosition(int i, int j, float inFront) const;
};
