// The line check that runs after every placement, on the large 10 x 10 board: a move that
// completes nothing (the common case), a 3 x 3 piece whose six lines are each one cell short
// (the longest scan without a clear), and a move completing a row and a column, which also
// marks twenty cells and computes the score and its label position.

#include <benchmark/benchmark.h>

#include <vector>

#include "game/board/Cells.h"
#include "game/board/Data.h"
#include "platform/engine/World.h"
#include "scenes/BoardTemplates.h"

namespace {

// A world holding only a built 10 x 10 board.
class LargeBoard {
 public:
  LargeBoard() {
    engine::WorldConfig config;
    config.randomSeed = 1;
    engine::World::Create(config);
    Data::idTypeGame = 10;
    Data::Init();
    Data::countHelp = 4;
    RegisterBoardTemplates();
    CreateMyResources();
    CreateBoardPools();
    board = CreateBoard();
    for (int frame = 0; frame < 60; ++frame) engine::World::Current().Step(1.0f / 60);
  }
  ~LargeBoard() { engine::World::DestroyCurrent(); }

  void Fill(int i, int j) { board->SetActiveCell(true, 1, 1, i, j); }

  Cells* board = nullptr;
};

void BM_CheckFullCells_NoLine(benchmark::State& state) {
  LargeBoard world;
  // About two thirds full, with a gap in every row and column.
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j)
      if ((i + 2 * j) % 3 != 0) world.Fill(i, j);
  const std::vector<BPoint> piece = {BPoint(4, 4, 1), BPoint(4, 5, 1), BPoint(5, 5, 1)};
  for (auto _ : state) benchmark::DoNotOptimize(world.board->CheckFullCells(piece, 2));
}
BENCHMARK(BM_CheckFullCells_NoLine);

void BM_CheckFullCells_SixLinesOneShort(benchmark::State& state) {
  LargeBoard world;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j)
      if (i != 9 && j != 9) world.Fill(i, j);
  std::vector<BPoint> piece;
  for (int i = 3; i < 6; ++i)
    for (int j = 3; j < 6; ++j) piece.emplace_back(i, j, 1);
  for (auto _ : state) benchmark::DoNotOptimize(world.board->CheckFullCells(piece, 2));
}
BENCHMARK(BM_CheckFullCells_SixLinesOneShort);

void BM_CheckFullCells_RowAndColumn(benchmark::State& state) {
  LargeBoard world;
  for (int k = 0; k < 10; ++k) {
    world.Fill(4, k);
    world.Fill(k, 6);
  }
  const std::vector<BPoint> piece = {BPoint(4, 6, 1), BPoint(4, 5, 1)};
  for (auto _ : state) {
    benchmark::DoNotOptimize(world.board->CheckFullCells(piece, 2));
    // Undo the marks so that every iteration finds the same board.
    for (int k = 0; k < 10; ++k) {
      world.board->cells[4][k]->IsAbilityEat = false;
      world.board->cells[k][6]->IsAbilityEat = false;
    }
  }
}
BENCHMARK(BM_CheckFullCells_RowAndColumn);

}  // namespace
