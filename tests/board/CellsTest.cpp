// The board grid: its construction and fade waves, the line check and its points, the
// clearing ripple, the saved-cell records and the calls into the token keepers.

#include <algorithm>
#include <cmath>

#include "tests/board/BoardFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CellsTest : public BoardWorld {};

// Compares each axis with a small tolerance, because shadow positions come out of float
// subtraction and need not match bit for bit.
bool Near(engine::Vector3 a, engine::Vector3 b) {
  return std::abs(a.x - b.x) < 1e-5f && std::abs(a.y - b.y) < 1e-5f && std::abs(a.z - b.z) < 1e-5f;
}

TEST_F(CellsTest, BuildsTheGridUnderTheBoard0Point7SecondsAfterItStarts) {
  for (int variant : {8, 10}) {
    ASSERT_NO_FATAL_FAILURE(Boot(variant, false));
    // The first frame starts the board, which sizes the grid at once but leaves each entry null
    // until the cells are built; code running in that gap has to expect null cells.
    Step(1);
    ASSERT_EQ(board_->cells.size(), static_cast<size_t>(N()));
    EXPECT_EQ(board_->cells[0][0], nullptr) << "no cells before 0.7 s";
    Wait(0.7f - 3 * kFrame);
    EXPECT_EQ(board_->cells[N() - 1][N() - 1], nullptr);
    Wait(3 * kFrame);
    ASSERT_NE(board_->cells[0][0], nullptr);
    const float s = Data::scaleBlockTypeGame;
    for (int i = 0; i < N(); ++i) {
      for (int j = 0; j < N(); ++j) {
        Cell* cell = At(i, j);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->transform()->parent(), board_->transform());
        EXPECT_EQ(cell->transform()->localPosition(), Data::MatrixToPos(i, j));
        EXPECT_EQ(cell->transform()->localScale(), engine::Vector3(s, s, s));
        // transformsCells is a parallel table and must keep the same [i][j] order as cells.
        EXPECT_EQ(board_->transformsCells[i][j], cell->transform());
        EXPECT_EQ(cell->Status(), 0);
      }
    }
    // The count over the whole world shows that no stray cell was made outside the grid.
    EXPECT_EQ(Live("Cell").size(), static_cast<size_t>(N() * N()));
    // Each variant gets its own world, so this one has to go before Boot creates the next.
    engine::World::DestroyCurrent();
  }
}

TEST_F(CellsTest, ASecondBoardRemovesItself) {
  ASSERT_NO_FATAL_FAILURE(Boot(8));
  Cells* second = CreateBoard();
  // The first board stays the shared instance; the newcomer removes itself, which is complete only
  // after the next frame.
  EXPECT_EQ(Cells::instance, board_);
  Step(1);
  EXPECT_TRUE(Live("Board").size() == 1u);
  EXPECT_NE(second, board_);
}

// Seconds after the cells are made at which cell (i, j) of the fade-in starts.
float FadeInStart(int n, int i, int j) { return 0.5f + 0.05f * static_cast<float>(n - 1 + j - i); }

TEST_F(CellsTest, CellsFadeInAsADiagonalWaveFromTheTopLeft) {
  // Built without the fixture's own wait, so that the test knows the exact moment the cells appear
  // and can measure from it.
  ASSERT_NO_FATAL_FAILURE(Boot(8, false));
  Step(1);
  Wait(0.7f);  // the cells have just been made
  const int n = N();
  // Top-left first at 0.5 s, one diagonal every 0.05 s, bottom-right last at 1.2 s.
  struct Probe {
    int i, j;
  };
  // Both ends of the wave, two cells sharing the second diagonal, which must start together at
  // 0.55 s, and one cell from the middle.
  const std::vector<Probe> probes = {{n - 1, 0}, {n - 1, 1}, {n - 2, 0}, {3, 4}, {0, n - 1}};
  EXPECT_FLOAT_EQ(FadeInStart(n, n - 1, 0), 0.5f);
  EXPECT_FLOAT_EQ(FadeInStart(n, 0, n - 1), 1.2f);
  float elapsed = 0;
  for (float t = 0.45f; t <= 1.35f; t += 0.05f) {
    // A step of 0.05 s is three frames of 1/60 s, so elapsed keeps pace with the world's clock.
    Wait(t - elapsed);
    elapsed = t;
    for (Probe p : probes) {
      const float start = FadeInStart(n, p.i, p.j);
      const float alpha = At(p.i, p.j)->sprFront->color.a;
      // Nothing is asserted from 0.02 s before the start until 0.12 s after it, because the alpha
      // is changing during the 0.1 s fade.
      if (elapsed < start - 0.02f) {
        EXPECT_EQ(alpha, 0.0f) << p.i << "," << p.j << " at " << elapsed;
      }
      if (elapsed > start + 0.12f) {
        EXPECT_EQ(alpha, 1.0f) << p.i << "," << p.j << " at " << elapsed;
      }
    }
  }
}

TEST_F(CellsTest, FadeOutWaveStartsAtTheBottomRight) {
  ASSERT_NO_FATAL_FAILURE(Boot(8));
  Wait(1.5f);
  board_->ResetEffect();
  // The first cell waits 0.5 s and fades for 0.1 s, so at 0.62 s only the corner where the wave
  // begins is finished; row 4 of the same column has not started.
  Wait(0.52f + 0.1f);
  EXPECT_EQ(At(0, 7)->sprFront->color.a, 0.0f);
  EXPECT_EQ(At(7, 0)->sprFront->color.a, 1.0f);
  EXPECT_EQ(At(4, 7)->sprFront->color.a, 1.0f);
  // Now 1.32 s after the start, past the last cell's 1.2 s delay and its 0.1 s fade.
  Wait(0.7f);
  EXPECT_EQ(At(7, 0)->sprFront->color.a, 0.0f);
  // The fade-in runs from the opposite corner, so the same wait now finds the top left opaque and
  // the bottom right still transparent.
  board_->EffectIn();
  Wait(0.52f + 0.1f);
  EXPECT_EQ(At(7, 0)->sprFront->color.a, 1.0f);
  EXPECT_EQ(At(0, 7)->sprFront->color.a, 0.0f);
}

// A line check after a placement: points, praise sound and pop-up for each line count.
struct LinesCase {
  const char* name;
  std::vector<int> fullRows, fullColumns;  // filled before the move, except the piece's cells
  std::vector<BPoint> piece;
  // The number of lines completed, where a row and a column each count as one even if they cross.
  int count;
  int points;
  const char* praise;  // nullptr: no praise sound
};

// Each case runs in a fresh world of variant 8, so marks and scores cannot carry over from one to
// the next.
class LineCheck : public BoardWorld, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(LineCheck, CountsScoresAndPraisesTheCompletedLines) {
  const LinesCase c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Boot(8));
  for (int r : c.fullRows) FillRow(r);
  for (int k : c.fullColumns) FillColumn(k);
  // The rows and columns were filled completely, so the piece's cells are emptied again to leave
  // exactly the gaps the move will close.
  for (const BPoint& p : c.piece) board_->SetActiveCell(false, 0, 0, p.x, p.y);
  log_.calls.clear();
  // CheckFullCells reads the board as it stands and does not place the piece itself, so placing
  // has to come first.
  Place(c.piece, 2);
  EXPECT_EQ(board_->CheckFullCells(c.piece, 2), c.count);
  // One praise voice per clear, though both the score and the label ask for the points.
  std::vector<std::string> sounds = {"erase@0.6"};
  if (c.praise) sounds.push_back(std::string(c.praise) + "@0.6");
  EXPECT_EQ(log_.sounds, sounds);
  EXPECT_THAT(log_.scores, ElementsAre(c.points));
  ASSERT_EQ(log_.labels.size(), 1u);
  // Despite its name, row carries the number of completed lines, not a position on the board.
  EXPECT_EQ(log_.labels[0].row, c.count);
  EXPECT_EQ(log_.labels[0].typeBlockID, 2);
  EXPECT_EQ(log_.labels[0].score, c.points);
  EXPECT_THAT(log_.calls, ElementsAre("manager.PlaySkeletonGraphic 1"));
  int marked = 0;
  for (int i = 0; i < N(); ++i)
    for (int j = 0; j < N(); ++j) marked += At(i, j)->IsAbilityEat;
  const int lines = static_cast<int>(c.fullRows.size() + c.fullColumns.size());
  const int crossings = static_cast<int>(c.fullRows.size() * c.fullColumns.size());
  // A crossing belongs to two lines but is one cell. In FiveLines that makes 5 x 8 - 3 x 2 = 34
  // marked cells.
  EXPECT_EQ(marked, lines * N() - crossings);
}

// A piece needs only one cell in each line to have it counted: in SixLines three diagonal cells
// complete three rows and three columns. From five lines on, the points stay at 1440.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineCheck,
    ::testing::Values(
        LinesCase{"OneRow", {3}, {}, {BPoint(3, 5, 1)}, 1, 72, nullptr},
        // A row and a column through the same piece cell: two lines, the crossing marked once.
        LinesCase{"RowAndColumn", {3}, {5}, {BPoint(3, 5, 1)}, 2, 216, "sound_good"},
        LinesCase{"ThreeRows", {0, 1, 2}, {}, {BPoint(0, 0, 1), BPoint(1, 0, 1), BPoint(2, 0, 1)}, 3, 432,
                  "sound_great"},
        LinesCase{"TwoRowsTwoColumns",
                  {4, 5},
                  {4, 5},
                  {BPoint(4, 4, 1), BPoint(4, 5, 1), BPoint(5, 4, 1), BPoint(5, 5, 1)},
                  4,
                  864,
                  "sound_amazing"},
        LinesCase{"FiveLines",
                  {2, 3, 4},
                  {6, 7},
                  {BPoint(2, 6, 1), BPoint(3, 6, 1), BPoint(4, 6, 1), BPoint(4, 7, 1)},
                  5,
                  1440,
                  "sound_exilent"},
        LinesCase{"SixLines",
                  {0, 1, 2},
                  {0, 1, 2},
                  {BPoint(0, 0, 1), BPoint(1, 1, 1), BPoint(2, 2, 1)},
                  6,
                  1440,
                  "sound_exilent"}),
    [](const ::testing::TestParamInfo<LinesCase>& info) { return std::string(info.param.name); });

TEST_F(CellsTest, GetScoreTableAndPraiseSounds) {
  ASSERT_NO_FATAL_FAILURE(Boot(8));
  struct Case {
    int row, points;
    std::vector<std::string> sounds;
  };
  // Counts outside 1 to 4, including 0 and negative ones, all get the top score and praise, so
  // callers must rule out "no line" before asking.
  for (const Case& c : {Case{1, 72, {}}, Case{2, 216, {"sound_good@0.6"}}, Case{3, 432, {"sound_great@0.6"}},
                        Case{4, 864, {"sound_amazing@0.6"}}, Case{5, 1440, {"sound_exilent@0.6"}},
                        Case{9, 1440, {"sound_exilent@0.6"}}, Case{0, 1440, {"sound_exilent@0.6"}},
                        Case{-1, 1440, {"sound_exilent@0.6"}}}) {
    log_.sounds.clear();
    EXPECT_EQ(board_->GetScore(c.row), c.points) << c.row;
    EXPECT_TRUE(log_.sounds.empty()) << "asking for the points is silent: " << c.row;
    // The voice is a separate call because the points are asked for twice per clear, and it would
    // otherwise sound twice.
    board_->PlayPraiseSound(c.row);
    EXPECT_EQ(log_.sounds, c.sounds) << c.row;
  }
}

TEST_F(CellsTest, AFullRowTheMoveDoesNotTouchIsNotCounted) {
  ASSERT_NO_FATAL_FAILURE(Boot(8));
  FillRow(0);  // already full before the move
  FillRow(3);
  board_->SetActiveCell(false, 0, 0, 3, 2);
  // The piece spans rows 3 and 4; only row 3 becomes full.
  const std::vector<BPoint> piece = {BPoint(3, 2, 1), BPoint(4, 2, 1)};
  Place(piece, 1);
  // Only rows and columns that pass through a cell of the piece are examined. Row 0 is full but
  // holds none of them, so the result is 1 and not 2.
  EXPECT_EQ(board_->CheckFullCells(piece, 1), 1);
  EXPECT_THAT(log_.scores, ElementsAre(72));
  EXPECT_FALSE(At(0, 0)->IsAbilityEat);
  EXPECT_FALSE(At(4, 2)->IsAbilityEat);
  // This overload clears the lines marked by the preceding CheckFullCells; piece cell (4, 2) was
  // not marked and therefore stays.
  board_->EatCells(piece, 1);
  EXPECT_EQ(At(4, 2)->Status(), 1) << "the other row stays";
  EXPECT_EQ(At(0, 5)->Status(), 1);
  for (int j = 0; j < N(); ++j) EXPECT_EQ(At(3, j)->Status(), 0);
}

TEST_F(CellsTest, NoLineMeansNoSoundNoScoreNoLabel) {
  ASSERT_NO_FATAL_FAILURE(Boot(8));
  const std::vector<BPoint> piece = {BPoint(1, 1, 1), BPoint(1, 2, 1)};
  Place(piece, 0);
  EXPECT_EQ(board_->CheckFullCells(piece, 0), 0);
  EXPECT_THAT(log_.sounds, IsEmpty());
  EXPECT_THAT(log_.scores, IsEmpty());
  EXPECT_THAT(log_.labels, IsEmpty());
}

TEST_F(CellsTest, DuringTheTutorialLinesClearWithSoundAndLabelButNoPoints) {
  ASSERT_NO_FATAL_FAILURE(Boot(8));
  // Boot sets countHelp to 4, the state of normal play; with 3 the tutorial still counts as
  // running and SetScore is not called.
  Data::countHelp = 3;
  FillRow(2);
  FillColumn(6);
  const std::vector<BPoint> piece = {BPoint(2, 6, 1)};
  // No Place is needed here: the row and column were filled completely, including the piece's own
  // cell.
  EXPECT_EQ(board_->CheckFullCells(piece, 3), 2);
  EXPECT_THAT(log_.scores, IsEmpty());
  EXPECT_THAT(log_.sounds, ElementsAre("erase@0.6", "sound_good@0.6"));
  ASSERT_EQ(log_.labels.size(), 1u);
  EXPECT_EQ(log_.labels[0].score, 216);
}

TEST_F(CellsTest, LabelSitsAtTheAverageOfThePlacedCellsThatClear) {
  ASSERT_NO_FATAL_FAILURE(Boot(8));
  FillRow(4);
  // Two of the three piece cells lie in the cleared row; the third does not count.
  const std::vector<BPoint> piece = {BPoint(4, 1, 1), BPoint(4, 3, 1), BPoint(5, 3, 1)};
  Place(piece, 5);
  ASSERT_EQ(board_->CheckFullCells(piece, 5), 1);
  ASSERT_EQ(log_.labels.size(), 1u);
  const engine::Vector3 a = At(4, 1)->transform()->position(), b = At(4, 3)->transform()->position();
  EXPECT_FLOAT_EQ(log_.labels[0].po.x, (a.x + b.x) / 2);
  EXPECT_FLOAT_EQ(log_.labels[0].po.y, (a.y + b.y) / 2);
  EXPECT_EQ(log_.labels[0].po.z, -3.0f);
  EXPECT_EQ(log_.labels[0].typeBlockID, 5);
}

TEST_F(CellsTest, ALabelNeedsAtLeastOneMarkedPieceCell) {
  ASSERT_NO_FATAL_FAILURE(Boot(8));
  log_.calls.clear();
  // Called without a line check, so no cell is marked and there is nothing to average; the method
  // must stop before the label, the animation and the praise.
  board_->SetLabelScore({BPoint(1, 1, 1)}, 2, 0);
  EXPECT_THAT(log_.labels, IsEmpty());
  EXPECT_THAT(log_.calls, IsEmpty());
  EXPECT_THAT(log_.sounds, IsEmpty());
}

TEST_F(CellsTest, ARocketInACompletedLineAnnouncesAFlight) {
  ASSERT_NO_FATAL_FAILURE(Boot(8));
  FillRow(6);
  // Status 4 makes this cell a rocket; it replaces the ordinary filling at the start of the row.
  board_->SetActiveCell(true, 1, 4, 6, 0);
  const std::vector<BPoint> piece = {BPoint(6, 7, 1)};
  ASSERT_EQ(board_->CheckFullCells(piece, 1), 1);
  // The flag is raised by the line check already, before EatCells empties the cell and its rocket
  // status is lost.
  EXPECT_TRUE(Data::isHaveRocketFly);
  board_->EatCells(piece, 1);
  EXPECT_EQ(At(6, 0)->Status(), 0) << "the rocket cell clears like any other";
  // The last figure is the placed column minus the cell's column, 7 - 0 = 7.
  EXPECT_THAT(log_.Calls("poolsRocket.SetInvisibleAt 6 0"), ElementsAre("poolsRocket.SetInvisibleAt 6 0 7"));
}

// Covers the timed part of a clear, where the grid is emptied at once but bursts, shadows and
// masks follow by distance from the placed cell.
class RippleTest : public BoardWorld {
 protected:
  // Number of live bursts of colour id (their template name).
  size_t Bursts(int id) const { return Live(std::to_string(id)).size(); }
};

TEST_F(RippleTest, ClearingRipplesOutFromThePlacedCellAndClearsTheCrossingOnce) {
  ASSERT_NO_FATAL_FAILURE(Boot(8));
  // Filled in colour 0 while the piece has colour 3, so the burst names reveal which of the two
  // colours the clearing uses.
  FillRow(2, 0);
  FillColumn(5, 0);
  const std::vector<BPoint> piece = {BPoint(2, 5, 1)};
  Place(piece, 3);
  ASSERT_EQ(board_->CheckFullCells(piece, 3), 2);
  log_.calls.clear();
  log_.sounds.clear();
  board_->EatCells(piece, 3);
  // The model changes at once.
  for (int k = 0; k < N(); ++k) {
    EXPECT_EQ(At(2, k)->Status(), 0);
    EXPECT_EQ(At(k, 5)->Status(), 0);
    // The marks are dropped during the clear; left standing, they would count these cells again in
    // a later label or clear.
    EXPECT_FALSE(At(2, k)->IsAbilityEat);
    EXPECT_FALSE(At(k, 5)->IsAbilityFull());
  }
  EXPECT_THAT(log_.sounds, ElementsAre("erase@0.6"));
  // Every cell is cleared once, in the piece's colour: the placed cell bursts at once, the
  // rest at 0.1 s per cell of distance. Row 2 reaches 5 cells left, column 5 reaches 5 down.
  EXPECT_EQ(Bursts(3), 1u);
  EXPECT_EQ(Bursts(0), 0u);
  // The placed cell's shadow went back to the pool at once and was reused by the next cell.
  EXPECT_EQ(Live("CellShadown").size(), 14u);
  // All later waits aim at this moment, so rounding to whole frames does not add up over the five
  // steps.
  const double cleared = world_->time().unscaledTime;
  size_t expected = 1;
  for (int d = 1; d <= 5; ++d) {
    // Between the bursts of distance d and d + 1.
    Wait(static_cast<float>(cleared + 0.1 * d + 0.035 - world_->time().unscaledTime));
    // Row 2 reaches columns 5 +- d, column 5 reaches rows 2 +- d.
    for (int column : {5 - d, 5 + d})
      if (column >= 0 && column < N()) ++expected;
    // The limits cut the wave at the board's edge. The total grows 1, 5, 9, 11, 13, 15: four new
    // cells while both lines reach both ways, then two.
    for (int row : {2 - d, 2 + d})
      if (row >= 0 && row < N()) ++expected;
    EXPECT_EQ(Bursts(3), expected) << "distance " << d;
  }
  EXPECT_EQ(expected, 15u) << "8 + 8 cells, the crossing once";
  Wait(0.1f);
  EXPECT_THAT(Live("CellShadown"), IsEmpty()) << "delayed shadows are destroyed, not pooled";
  EXPECT_THAT(PoolsCellShadown::instance->pooledObjects, IsEmpty());
  // Rockets on cleared cells launch after the same signed distance.
  EXPECT_THAT(log_.Calls("poolsRocket.SetInvisibleAt 2 0"), ElementsAre("poolsRocket.SetInvisibleAt 2 0 5"));
  EXPECT_THAT(log_.Calls("poolsRocket.SetInvisibleAt 7 5"), ElementsAre("poolsRocket.SetInvisibleAt 7 5 -5"));
}

TEST_F(RippleTest, ShadowsKeepClearedCellsLookingFullUntilTheirTurn) {
  ASSERT_NO_FATAL_FAILURE(Boot(8));
  FillRow(0, 1);
  const std::vector<BPoint> piece = {BPoint(0, 0, 1)};
  ASSERT_EQ(board_->CheckFullCells(piece, 4), 1);
  board_->EatCells(piece, 4);
  // Seven delayed shadows cover cells (0, 1) .. (0, 7) in opaque white with jewel 4; the placed
  // cell's own shadow was pooled at once and reused for (0, 1).
  std::vector<engine::GameObject*> shadows = Live("CellShadown");
  // One shadow for each of the other seven cells in the row.
  ASSERT_EQ(shadows.size(), 7u);
  for (engine::GameObject* shadow : shadows) {
    auto* renderer = shadow->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(renderer->sprite, Jewel(4));
    EXPECT_EQ(renderer->color, engine::Color::white());
    EXPECT_EQ(shadow->transform()->localScale(), engine::Vector3(1, 1, 1));
  }
  const engine::Vector3 farthest = At(0, 7)->transform()->position();
  // A shadow lies 0.1 lower in z than its cell, so the offset is taken off before comparing.
  auto covers = [&](engine::Vector3 at) {
    for (engine::GameObject* shadow : Live("CellShadown"))
      if (shadow->activeSelf() && Near(shadow->transform()->position(), at - engine::Vector3(0, 0, 0.1f))) return true;
    return false;
  };
  EXPECT_TRUE(covers(farthest));
  EXPECT_FALSE(covers(At(0, 0)->transform()->position())) << "no lingering shadow on the placed cell";
  // Cell (0, 7) is seven cells away, so its shadow must last until just before 0.7 s.
  Wait(0.7f - 2 * kFrame);
  EXPECT_TRUE(covers(farthest));
  Wait(3 * kFrame);
  EXPECT_FALSE(covers(farthest));
}

TEST_F(RippleTest, ClearedCellsSwitchTheirMasksOffAfterTheirDelay) {
  ASSERT_NO_FATAL_FAILURE(Boot(8));
  FillRow(0, 1);
  // The masks go on after the row is filled, because switching them on skips empty cells.
  board_->SetSpriteMask(true);
  const std::vector<BPoint> piece = {BPoint(0, 0, 1)};
  ASSERT_EQ(board_->CheckFullCells(piece, 4), 1);
  board_->EatCells(piece, 4);
  EXPECT_FALSE(At(0, 0)->spriteMask->enabled());
  EXPECT_TRUE(At(0, 3)->spriteMask->enabled());
  // Between the turns of distance 3 at 0.3 s and distance 4 at 0.4 s, so exactly one of the two
  // neighbouring masks is off.
  Wait(0.3f + 2 * kFrame);
  EXPECT_FALSE(At(0, 3)->spriteMask->enabled());
  EXPECT_TRUE(At(0, 4)->spriteMask->enabled());
}

TEST_F(RippleTest, ClearingRemovesTheCracksOfThePreview) {
  ASSERT_NO_FATAL_FAILURE(Boot(8));
  FillRow(1);
  board_->SetActiveCell(false, 0, 0, 1, 1);
  const std::vector<BPoint> piece = {BPoint(1, 1, 1)};
  // The preview runs while the piece's cell is still empty and puts a crack on each of the row's
  // eight cells, the gap included.
  board_->CheckAbilitySpriteCells(piece, 2);
  // Copied on purpose: the pool empties its own list during the clear, and the objects must still
  // be reachable afterwards.
  const std::vector<engine::GameObject*> cracks = PoolCrack::instance->currentObjects;
  ASSERT_EQ(cracks.size(), 8u);
  Place(piece, 2);
  ASSERT_EQ(board_->CheckFullCells(piece, 2), 1);
  board_->EatCells(piece, 2);
  EXPECT_THAT(PoolCrack::instance->currentObjects, IsEmpty());
  // The cracks are destroyed rather than kept for reuse. No frame has passed yet, so the pointers
  // are still valid to ask.
  for (engine::GameObject* crack : cracks) EXPECT_TRUE(crack->isDestroyPending());
}

TEST_F(RippleTest, APieceOfAColourTheTableLacksStillClearsItsLine) {
  ASSERT_NO_FATAL_FAILURE(Boot(8));
  FillRow(3);
  board_->SetActiveCell(false, 0, 0, 3, 0);
  const std::vector<BPoint> piece = {BPoint(3, 0, 1)};
  // Colour 6 is one past the last jewel; placing, preview, check and clear all have to cope with
  // it.
  Place(piece, 6);
  board_->CheckAbilitySpriteCells(piece, 6);
  ASSERT_EQ(board_->CheckFullCells(piece, 6), 1);
  board_->EatCells(piece, 6);
  for (int j = 0; j < N(); ++j) EXPECT_EQ(At(3, j)->Status(), 0);
  for (engine::GameObject* shadow : Live("CellShadown"))
    EXPECT_EQ(shadow->GetComponent<engine::SpriteRenderer>()->sprite, Net());
  // The farthest cell is seven away, so the last shadow is due at 0.7 s.
  Wait(1.0f);
  EXPECT_THAT(Live("CellShadown"), IsEmpty()) << "the ripple ran to its end";
}

TEST_F(CellsTest, EatAllClearsEveryOccupiedCellAtOnceInItsOwnColour) {
  ASSERT_NO_FATAL_FAILURE(Boot(8));
  // Without arguments EatCells sweeps the whole board and returns whether any cell was occupied;
  // the erase sound plays even when none was.
  EXPECT_FALSE(board_->EatCells()) << "an empty board";
  EXPECT_THAT(log_.sounds, ElementsAre("erase@0.6"));
  board_->SetActiveCell(true, 1, 1, 0, 0);
  board_->SetActiveCell(true, 4, 1, 7, 7);
  board_->SetActiveCell(true, 4, 1, 3, 2);
  EXPECT_TRUE(board_->EatCells());
  // Bursts are counted without stepping a frame, since this sweep has no placed cell and therefore
  // no ripple delay.
  EXPECT_EQ(Live("1").size(), 1u);
  EXPECT_EQ(Live("4").size(), 2u);
  EXPECT_FALSE(board_->IsActiveCell(0, 0));
  EXPECT_FALSE(board_->IsActiveCell(7, 7));
  EXPECT_FALSE(board_->IsActiveCell(3, 2));
}

TEST_F(CellsTest, EatOneCellActsOnlyOnAnOccupiedCell) {
  ASSERT_NO_FATAL_FAILURE(Boot(8));
  board_->EatCells(4, 4);
  EXPECT_THAT(Live("0"), IsEmpty());
  EXPECT_THAT(log_.Calls("poolsRocket"), IsEmpty());
  // Colour 0, so that the burst looked for below has the very name that was absent after the call
  // on the empty cell.
  board_->SetActiveCell(true, 0, 1, 4, 4);
  board_->EatCells(4, 4);
  EXPECT_FALSE(board_->IsActiveCell(4, 4));
  EXPECT_EQ(Live("0").size(), 1u);
  EXPECT_THAT(log_.Calls("poolsRocket"), ElementsAre("poolsRocket.SetInvisibleAt 4 4 0"));
}

TEST_F(CellsTest, CellsDataListsOccupiedCellsRowByRow) {
  ASSERT_NO_FATAL_FAILURE(Boot(8));
  EXPECT_THAT(board_->GetCellsData(), IsEmpty());
  // Filled from the last cell to the first, so the row-by-row order of the result cannot be an
  // echo of the filling order. Cell (7, 7), for example, gets colour 14 % 6 = 2 and status 1 + 49
  // % 5 = 5.
  for (int i = N() - 1; i >= 0; --i)
    for (int j = N() - 1; j >= 0; --j) board_->SetActiveCell(true, (i + j) % 6, 1 + (i * j) % 5, i, j);
  const std::vector<GameData::CellData> data = board_->GetCellsData();
  ASSERT_EQ(data.size(), 64u);
  for (size_t k = 0; k < data.size(); ++k) {
    // Position k in the list maps back to the grid by eights: k = 10 is row 1, column 2.
    const int i = static_cast<int>(k) / 8, j = static_cast<int>(k) % 8;
    EXPECT_EQ(data[k].i, i);
    EXPECT_EQ(data[k].j, j);
    EXPECT_EQ(data[k].idSprite, (i + j) % 6);
    EXPECT_EQ(data[k].status, 1 + (i * j) % 5);
  }
}

TEST_F(CellsTest, CellsDataTakesTokenCountsOnlyInTheirVariant) {
  struct Case {
    int variant, count, addTime;
  };
  // The variant alone decides which keeper is asked. The record checked has status 3, yet in
  // variant 9 it carries the 17 seconds of the time keeper and no bomb count.
  for (Case c : {Case{8, 0, 0}, Case{9, 0, 17}, Case{10, 0, 0}, Case{11, 5, 0}}) {
    ASSERT_NO_FATAL_FAILURE(Boot(c.variant));
    // Set after Boot, which replaces the whole log and would put the counts back to 0.
    log_.bombCount = 5;
    log_.timeCount = 17;
    board_->SetActiveCell(true, 2, 3, 1, 1);
    board_->SetActiveCell(true, 2, 5, 1, 2);
    const auto data = board_->GetCellsData();
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0].count, c.count) << "variant " << c.variant;
    EXPECT_EQ(data[0].addTime, c.addTime) << "variant " << c.variant;
    engine::World::DestroyCurrent();
  }
}

TEST_F(CellsTest, EmptyingACellFlagsTheTokensOfTheVariant) {
  struct Case {
    int variant;
    std::vector<std::string> calls;
  };
  for (const Case& c : {Case{8, {}}, Case{9, {"poolAddTime.EatAt 3 4"}}, Case{10, {}},
                        Case{11, {"poolsBomb.EatAt 3 4"}}}) {
    ASSERT_NO_FATAL_FAILURE(Boot(c.variant));
    // An ordinary cell of status 1 is enough: the keeper is told about each emptied cell in its
    // variant and has to find out itself whether a token is there.
    board_->SetActiveCell(true, 1, 1, 3, 4);
    EXPECT_THAT(log_.calls, IsEmpty()) << "filling flags nothing";
    board_->SetActiveCell(false, 0, 0, 3, 4);
    EXPECT_EQ(log_.calls, c.calls) << "variant " << c.variant;
    engine::World::DestroyCurrent();
  }
}

TEST_F(CellsTest, ClearingEffectRemovesTheTokensAfterTheRippleDelay) {
  struct Case {
    int variant;
    std::vector<std::string> calls;
  };
  for (const Case& c :
       {Case{8, {"poolsRocket.SetInvisibleAt 5 1 -3"}},
        Case{9, {"poolsRocket.SetInvisibleAt 5 1 -3", "poolAddTime.PoolObjectAt 5 1 0.3"}},
        Case{11, {"poolsRocket.SetInvisibleAt 5 1 -3", "poolsBomb.PoolObjectAt 5 1 0.3"}}}) {
    ASSERT_NO_FATAL_FAILURE(Boot(c.variant));
    // The rocket keeper receives the signed distance -3 as it is and in each of these variants,
    // while the other two receive a delay in seconds, 0.1 x 3 = 0.3.
    board_->SetActiveEffect(2, 5, 1, -3);
    EXPECT_EQ(log_.calls, c.calls) << "variant " << c.variant;
    engine::World::DestroyCurrent();
  }
}

TEST_F(CellsTest, ABombCellClearedInALineIsFlaggedAtOnceAndRemovedAfterItsDelay) {
  ASSERT_NO_FATAL_FAILURE(Boot(11));
  FillRow(3);
  board_->SetActiveCell(true, 1, 3, 3, 6);
  board_->SetActiveCell(false, 0, 0, 3, 2);
  // Needed here, because emptying (3, 2) in the bomb variant has already logged an EatAt.
  log_.calls.clear();
  const std::vector<BPoint> piece = {BPoint(3, 2, 1)};
  Place(piece, 1);
  ASSERT_EQ(board_->CheckFullCells(piece, 1), 1);
  board_->EatCells(piece, 1);
  const auto bomb = log_.Calls("poolsBomb");
  ASSERT_EQ(bomb.size(), 16u);  // every cell of the row is emptied and removed
  EXPECT_THAT(log_.Calls("poolsBomb.EatAt 3 6"), ElementsAre("poolsBomb.EatAt 3 6"));
  // The bomb is four columns from the placed one, so it goes after 0.4 s, in step with its cell's
  // burst.
  EXPECT_THAT(log_.Calls("poolsBomb.PoolObjectAt 3 6"), ElementsAre("poolsBomb.PoolObjectAt 3 6 0.4"));
  EXPECT_THAT(log_.Calls("poolsBomb.PoolObjectAt 3 2"), ElementsAre("poolsBomb.PoolObjectAt 3 2 0"));
}

TEST_F(CellsTest, ResetEmptiesEveryCellAndDropsTheTokens) {
  ASSERT_NO_FATAL_FAILURE(Boot(9));
  FillRow(2, 3);
  board_->SetActiveCell(true, 1, 5, 2, 2);
  log_.calls.clear();
  // Unlike a normal emptying, which leaves a white grid square, the reset leaves the faces
  // transparent, as a new fade-in needs them.
  board_->ResetCells();
  for (int i = 0; i < N(); ++i) {
    for (int j = 0; j < N(); ++j) {
      EXPECT_EQ(At(i, j)->Status(), 0);
      EXPECT_FALSE(At(i, j)->IsAbilityFull());
      EXPECT_EQ(At(i, j)->sprFront->color.a, 0.0f);
      EXPECT_EQ(At(i, j)->sprFront->sprite, Net());
    }
  }
  const auto calls = log_.calls;
  // Guards the index below, which would run off the front of a shorter list.
  ASSERT_GE(calls.size(), 2u);
  // Both keepers drop their tokens whatever the variant, and only after the cells are emptied.
  EXPECT_EQ(calls[calls.size() - 2], "poolsBomb.PoolObject");
  EXPECT_EQ(calls.back(), "poolAddTime.PoolObject");
}

TEST_F(CellsTest, GameOverTurnsTheOccupiedRowsOverFromTheBottom) {
  ASSERT_NO_FATAL_FAILURE(Boot(8));
  // The fade-in must be over, or it would change the same alphas that the game-over look is judged
  // by.
  Wait(1.5f);
  board_->SetActiveCell(true, 1, 1, 0, 3);
  board_->SetActiveCell(true, 1, 1, 5, 3);
  log_.calls.clear();
  board_->GameOverEffect();
  EXPECT_EQ(log_.calls.size(), 2u) << "one block per occupied cell";
  EXPECT_EQ(Live("BlockEnd").size(), 2u);
  // Rows follow each other at 0.1 s, so at 0.4 s row 0 is fading and row 5 has 0.1 s left to wait.
  Wait(0.4f);
  EXPECT_LT(At(0, 3)->sprFront->color.a, 1.0f) << "row 0 at once";
  EXPECT_EQ(At(5, 3)->sprFront->color.a, 1.0f) << "row 5 after 0.5 s";
  EXPECT_EQ(At(4, 4)->sprFront->color.a, 1.0f) << "empty cells keep their face";
  Wait(0.2f);
  EXPECT_LT(At(5, 3)->sprFront->color.a, 1.0f);
  // Called without an object, the pool gives up all its blocks at once.
  PoolsBlockEnd::instance->PoolObject();
  Step(1);
  EXPECT_THAT(Live("BlockEnd"), IsEmpty());
}

TEST_F(CellsTest, LightSweepMasksOnlyOccupiedCellsAndSwitchesAllOff) {
  ASSERT_NO_FATAL_FAILURE(Boot(8));
  board_->SetActiveCell(true, 1, 1, 2, 2);
  // Switched on by hand to expose the asymmetry: turning masks on passes over empty cells, turning
  // them off reaches every cell, so one emptied during a sweep does not keep its mask.
  At(6, 6)->spriteMask->set_enabled(true);  // an empty cell is left as it is
  board_->SetSpriteMask(true);
  EXPECT_TRUE(At(2, 2)->spriteMask->enabled());
  EXPECT_FALSE(At(2, 3)->spriteMask->enabled());
  EXPECT_TRUE(At(6, 6)->spriteMask->enabled());
  board_->SetSpriteMask(false);
  EXPECT_FALSE(At(2, 2)->spriteMask->enabled());
  EXPECT_FALSE(At(6, 6)->spriteMask->enabled());
}

}  // namespace
