// Bombs: they appear after six placements without a clear in the bomb variant only, count down
// with every placement, are taken away with their line, and one reaching zero ends the game at
// once, without the second chance. A saved bomb game keeps every count and the move count.

#include <algorithm>

#include "game/presentation/MyResources.h"
#include "tests/flow/TokenScene.h"

namespace {

constexpr int kSingle = 0;
constexpr int kSquare3 = 13;

// The upper half filled but for its diagonal cells, the lower half empty: single squares on
// the bottom row complete no row and no column, and every piece still fits somewhere.
std::vector<std::string> QuietBoard(int n) {
  // Rows are listed from the top, so i runs down from n - 1 and row 0 is the bottom. For n = 8 the
  // first string is #######. and the fourth is ####.###. The hole at (i, i) keeps each upper row
  // and each right-hand column open; the left-hand columns stay open below.
  std::vector<std::string> rows;
  for (int i = n - 1; i >= 0; --i) {
    std::string row(static_cast<size_t>(n), i < n / 2 ? '.' : '#');
    if (i >= n / 2) row[static_cast<size_t>(i)] = '.';
    rows.push_back(row);
  }
  return rows;
}

class Bombs : public TokenScene {
 protected:
  // Places single squares along the bottom row, none of which clears a line.
  void PlaceQuietly(int placements) {
    // The column carries over between calls: five placements and then one fill columns 0 to 5. The
    // calls of one test must total less than n, since the n-th square would complete the bottom
    // row.
    for (int k = 0; k < placements; ++k) DropPiece(Offer(kSingle), 0, nextColumn_++);
  }

 private:
  int nextColumn_ = 0;
};

// Adds a parameter to the same scene, so the TEST_F cases on Bombs run once while these run for
// each variant.
class BombsByVariant : public Bombs, public ::testing::WithParamInterface<int> {};

TEST_P(BombsByVariant, SixQuietPlacementsBringABombOnlyInTheBombVariant) {
  const int variant = GetParam();
  const int n = variant == 10 ? 10 : 8;
  BootGame(variant, QuietBoard(n), {}, {{kSingle, 1, 4}});

  PlaceQuietly(5);
  EXPECT_TRUE(bombs().empty()) << "five quiet placements are not enough";
  PlaceQuietly(1);

  if (variant != 11) {
    EXPECT_TRUE(bombs().empty());
    EXPECT_EQ(manager().countStep, 0) << "only the bomb variant counts moves toward a bomb";
    EXPECT_FALSE(Played("boomActive"));
    return;
  }
  ASSERT_EQ(bombs().size(), 1u);
  const Bomb& bomb = *bombs()[0];
  EXPECT_EQ(bomb.Count, 9) << "placed showing 10, then counted down by the same placement";
  EXPECT_EQ(bomb.txtCount->text, "9");
  EXPECT_EQ(Status(bomb.IBomb, bomb.JBomb), 3);
  EXPECT_EQ(CountOf("boomActive"), 1);
  // Making the bomb sets the move count back to 0, so the next one needs six more quiet
  // placements.
  EXPECT_EQ(manager().countStep, 0);
}

INSTANTIATE_TEST_SUITE_P(Variants, BombsByVariant, ::testing::Values(8, 9, 10, 11));

TEST_F(Bombs, APlacementThatClearsLinesNeitherAdvancesNorResetsTheMoveCount) {
  BootGame(11,
           {"........", "........", "........", "........", "........", "........", "........", ".#######"}, {},
           {{kSingle, 1, 4}}, 4);
  ASSERT_EQ(manager().countStep, 4) << "restored from the saved game";
  // The square fills the only gap in the bottom row and the clear empties the board. The drop at
  // (3, 3) after it is therefore quiet: the count stays 4, then becomes 5.
  DropPiece(InSlot(1), 0, 0);
  ASSERT_EQ(OccupiedCells(), 0);
  EXPECT_EQ(manager().countStep, 4);
  DropPiece(Offer(kSingle), 3, 3);
  EXPECT_EQ(manager().countStep, 5);
}

TEST_F(Bombs, ABombWhoseLineIsClearedOnItsLastPlacementIsTakenAwayWithoutExploding) {
  BootGame(11,
           {"........", "........", "........", "........", "........", "........", "........", ".###B###"},
           {{{0, 4}, 1}}, {{kSingle, 1, 4}});
  ASSERT_EQ(bombs().size(), 1u);
  // The bomb shows 1 and this drop would take it to 0, but the drop also completes its row, so the
  // clear has to be handled before the countdown.
  DropPiece(InSlot(1), 0, 0);

  EXPECT_FALSE(Played("boomBreak"));
  EXPECT_FALSE(Data::isPauseGame);
  ASSERT_EQ(bombs().size(), 1u) << "eaten, waiting for its turn in the ripple";
  EXPECT_TRUE(bombs()[0]->IsEat);
  EXPECT_EQ(bombs()[0]->Count, 1) << "an eaten bomb no longer counts down";
  app().Run(0.45f);
  EXPECT_TRUE(bombs().empty()) << "removed 0.4 s after the drop, four cells from the placed square";
  EXPECT_EQ(CountOf("boomEat"), 1);
}

TEST_F(Bombs, TwoBombsReachingZeroTogetherEndTheGameOnceWithTheOlderExploding) {
  int offers = 0;
  // Nothing fits after the drop, so a second-chance offer would come if the move check ran.
  BootGame(11,
           {"########", "########", "###B####", "########", "########", "#####B##", ".#######", "..######"},
           {{{5, 3}, 1}, {{2, 5}, 1}}, {{kSingle, 0, 1}, {kSquare3, 2, 3}});
  FlowSeams::Current().saveMe.Show.Fill([&] { ++offers; });
  ASSERT_EQ(bombs().size(), 2u);
  const int olderI = bombs()[0]->IBomb, olderJ = bombs()[0]->JBomb;
  ASSERT_EQ(olderI, 2) << "restored in row order, so the bomb of row 2 is the older";

  // Fills (0, 0) only: row 0 keeps its gap at column 1 and column 0 its gap at row 1, so neither
  // clears and both bombs go from 1 to 0.
  DropPiece(InSlot(0), 0, 0);
  const double boom = Now();

  EXPECT_EQ(CountOf("boomBreak"), 1);
  EXPECT_TRUE(bombs().empty()) << "every bomb vanishes with the explosion";
  ASSERT_EQ(Live("Explosive"), 1);
  engine::GameObject* effect = nullptr;
  for (engine::GameObject* o : app().world().objects())
    if (o->name() == "Explosive") effect = o;
  const engine::Vector3 at = effect->transform()->position();
  const engine::Vector3 cell = Data::MatrixToPos(olderI, olderJ);
  EXPECT_NEAR(at.x, cell.x, 1e-4);
  EXPECT_NEAR(at.y, cell.y, 1e-4);
  EXPECT_TRUE(Data::isPauseGame) << "touches are ignored at once";
  EXPECT_FALSE(Data::isGameOver);
  EXPECT_EQ(manager().spriteEnd->sprite, MyResources::instance->endsName[2]) << "the bomb caption";

  Block* square = InSlot(2);
  const engine::Vector3 rest = square->transform()->position();
  Touch(rest, engine::TouchPhase::Began);
  Touch(rest + engine::Vector3(0, 1, 0), engine::TouchPhase::Moved);
  EXPECT_FLOAT_EQ(square->transform()->position().y, rest.y) << "the piece is not picked up";
  Touch(rest, engine::TouchPhase::Ended);

  app().Run(0.7f);
  EXPECT_EQ(Live("Explosive"), 0) << "the explosion lasts 0.7 s";
  while (!Data::isGameOver && Now() - boom < 2) app().Step();
  // The loop stops at 2 s, so a sequence that never starts fails here instead of hanging the test.
  EXPECT_NEAR(Now() - boom, 1.0, 0.02) << "the game-over sequence starts 1.0 s after the explosion";
  // Long enough for a second ending or a late offer to show itself in the counts below.
  app().Run(6);
  EXPECT_EQ(CountOf("over"), 1) << "the game ends once";
  EXPECT_EQ(offers, 0) << "no second chance after an explosion";
  EXPECT_EQ(std::count(panelCalls.begin(), panelCalls.end(), "gameOver.SetActive 1 1"), 1);
}

TEST_F(Bombs, ABombAtZeroOnAnEmptyCellDoesNotExplodeAndKeepsCountingDown) {
  BootGame(11, {"........", "........", "........", "........", "........", "........", "........", "...B...."},
           {{{0, 3}, 1}}, {{kSingle, 1, 4}});
  ASSERT_EQ(bombs().size(), 1u);
  // Its cell emptied behind its back: it is no longer eaten by a clear, only left alone.
  cells().cells[0][3]->SetActive(false, 0, 0);
  // The count goes from 1 to 0 on this drop and to -1 on the next: exploding depends on the cell
  // still holding the bomb as well as on the count.
  DropPiece(InSlot(1), 5, 5);
  DropPiece(Offer(kSingle), 5, 6);
  EXPECT_FALSE(Played("boomBreak"));
  ASSERT_EQ(bombs().size(), 1u);
  EXPECT_EQ(bombs()[0]->Count, -1);
}

TEST_F(Bombs, ASavedBombGameComesBackWithEveryCountAndTheMoveCount) {
  BootGame(11, {"........", "........", "........", "....B...", "........", "........", ".B......", "###....."},
           {{{4, 4}, 7}, {{1, 1}, 3}}, {{kSingle, 1, 4}}, 3);
  ASSERT_EQ(bombs().size(), 2u);
  EXPECT_EQ(bombs()[0]->Count, 3);
  EXPECT_EQ(bombs()[0]->txtCount->text, "3");
  EXPECT_EQ(bombs()[1]->Count, 7);
  EXPECT_EQ(Status(1, 1), 3);
  EXPECT_EQ(manager().countStep, 3);

  DropPiece(InSlot(1), 6, 6);
  // Pausing makes the game save its state. The store is then read again from disk, so the values
  // parsed below are those that were written.
  app().SetApplicationPaused(true);
  ReloadStoreFromDisk();
  const std::optional<GameData> saved = GameData::Parse(Utilities::PlayerPrefs::GetString(Data::KEY_GAME_DATA));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->countStep, 4);
  std::map<std::pair<int, int>, int> counts;
  for (const auto& c : saved->cells)
    if (c.status == 3) counts[{c.i, c.j}] = c.count;
  // The one quiet drop at (6, 6) took 3 to 2 and 7 to 6, just as it took the move count from 3 to
  // 4.
  EXPECT_EQ(counts, (std::map<std::pair<int, int>, int>{{{1, 1}, 2}, {{4, 4}, 6}}));
}

TEST_F(Bombs, ABombOnALineTheDraggedPieceWouldCompleteShakesUntilThePieceMovesOn) {
  BootGame(11, {"........", "........", "........", "........", "........", "........", "........", ".###B###"},
           {{{0, 4}, 5}}, {{kSingle, 1, 4}});
  Bomb& bomb = *bombs()[0];
  const engine::Vector3 rest = bomb.transform()->localPosition();
  Block* piece = InSlot(1);
  Lift(piece);
  // Column 0 is the only gap in the bottom row, so a square held there would complete it and clear
  // the bomb at column 4.
  HoldOver(piece, 0, 0, 18);
  EXPECT_TRUE(bomb.isShake);
  EXPECT_GT(bomb.transform()->localPosition().y, rest.y) << "it rises and bounces";
  HoldOver(piece, 4, 4);
  EXPECT_FALSE(bomb.isShake);
  // Compared exactly: the bomb must be put back at its rest position, not left near it where the
  // shake stopped.
  EXPECT_EQ(bomb.transform()->localPosition(), rest);
}

}  // namespace
