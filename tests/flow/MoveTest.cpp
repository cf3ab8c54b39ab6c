// One move end to end: a piece dragged onto the board is placed, lines clear and score; a piece
// that does not fit flies back; the tray refills by score and the move check marks the last
// placement or tops up a pointless dead end.

#include <algorithm>
#include <set>

#include "game/board/PoolsCellShadown.h"
#include "tests/flow/PlaySceneFixture.h"

namespace {

// Stores a chosen board and tray, boots the play scene on them, drags pieces by touch and then
// checks the board, score, sounds and tray. The saved game has to be written inside the callback
// given to Boot, because the scene opens from it. Boards are listed top row first while cell rows
// count from the bottom, so the last string is row 0 and the fifth is row 3. Shared state such as
// Data::countHelp or the manager's score is set after Boot, just before the step it should affect.
struct ScoringCase {
  const char* name;
  std::vector<std::string> board;  // top row first
  int kind;
  int i, j;  // where the anchor goes
  int points;
  const char* praise;  // praise sound, or "" for one line
};

class Scoring : public PlayScene, public ::testing::WithParamInterface<ScoringCase> {};

// The boards hold nothing but squares of the lines to be completed, so clearing those lines leaves
// no occupied cell. The stored tray has a single piece, in slot 1; placing it empties the tray,
// which is what brings on the refill of three.
TEST_P(Scoring, PlacedPieceScoresItsSquaresPlusItsLinesAndClearsThem) {
  const ScoringCase& c = GetParam();
  Boot(8, [&] {
    TutorialDone();
    StoreGame(SavedGame(0, BoardFromRows(c.board), {{c.kind, 1, 2}}));
  });
  // Counted before the drop because a board that failed to load would also end with zero cells and
  // pass the clearing check.
  const int before = OccupiedCells();

  DropPiece(InSlot(1), c.i, c.j);

  EXPECT_EQ(manager().score, c.points);
  EXPECT_GT(before, 0) << "the lines to complete are on the board";
  EXPECT_EQ(OccupiedCells(), 0) << "every completed line is cleared at once";
  EXPECT_TRUE(Played("move"));
  EXPECT_TRUE(Played("erase"));
  if (std::string(c.praise).size() > 0) {
    EXPECT_TRUE(Played(c.praise));
  }
  EXPECT_EQ(manager().blocks.size(), 3u) << "the emptied tray is refilled";
}

INSTANTIATE_TEST_SUITE_P(
    Moves, Scoring,
    ::testing::Values(
        ScoringCase{"FourSquaresTwoRows",
                    {"........", "........", "........", "........", "........", "........", "..######", "..######"},
                    5, 0, 0, 4 + 216, "sound_good"},
        ScoringCase{"FourSquaresOneRow",
                    {"........", "........", "........", "........", "....####", "........", "........", "........"},
                    8, 3, 0, 4 + 72, ""},
        ScoringCase{"OneSquareRowAndColumn",
                    {".....#..", ".....#..", ".....#..", ".....#..", ".....#..", "#####.##", ".....#..", ".....#.."},
                    0, 2, 5, 1 + 216, "sound_good"},
        ScoringCase{"NineSquaresThreeRows",
                    {"........", "........", "........", "........", "........", "...#####", "...#####", "...#####"},
                    13, 0, 0, 9 + 432, "sound_great"}),
    [](const auto& info) { return std::string(info.param.name); });

struct MissCase {
  const char* name;
  std::vector<std::string> board;
  int kind;
  int i, j;
};

class Miss : public PlayScene, public ::testing::WithParamInterface<MissCase> {};

// The score starts at 7 rather than 0 so that a score wrongly reset by the refused drop would
// show.
TEST_P(Miss, PieceThatDoesNotFitFliesBackAndChangesNothing) {
  const MissCase& c = GetParam();
  Boot(8, [&] {
    TutorialDone();
    StoreGame(SavedGame(7, BoardFromRows(c.board), {{c.kind, 2, 1}}));
  });
  const int before = OccupiedCells();
  Block* piece = InSlot(2);

  DropPiece(piece, c.i, c.j);
  // The piece needs this time to fly back; its position and scale are compared with their resting
  // values afterwards.
  app().Run(0.2f);

  EXPECT_EQ(OccupiedCells(), before);
  EXPECT_EQ(manager().score, 7);
  EXPECT_TRUE(Played("move_bad"));
  EXPECT_FALSE(Played("move"));
  // Compares pointers, so the same object has to be back in its slot and not a new piece of the
  // same kind. It asserts because the lines below read through the pointer.
  ASSERT_EQ(InSlot(2), piece);
  EXPECT_FLOAT_EQ(piece->transform()->position().x, Data::POS_BLOCK_BOT[2]);
  EXPECT_FLOAT_EQ(piece->transform()->position().y, piece->posY);
  EXPECT_FLOAT_EQ(piece->transform()->localScale().x, Data::SCALE_BOT);
}

const std::vector<std::string> kEmpty(8, "........");

// Rows and columns run from 0 to 7. Kind 8 is four squares wide, so from column 6 it would need
// columns 8 and 9. In OnAnOccupiedCell the 2x2 piece anchored at (3, 3) has a free anchor and
// meets the occupied cell (4, 4) with its opposite corner, so testing the anchor alone would let
// it through.
INSTANTIATE_TEST_SUITE_P(
    Moves, Miss,
    ::testing::Values(MissCase{"HangingOverTheRightEdge", kEmpty, 8, 3, 6},
                      MissCase{"HangingBelowTheBottom", kEmpty, 9, -1, 2},
                      MissCase{"HangingOverTheTop", kEmpty, 4, 6, 0},
                      MissCase{"OnAnOccupiedCell",
                               {"........", "........", "........", "....#...", "........", "........", "........",
                                "........"},
                               5, 3, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayScene, ATapWithoutMovementSendsThePieceBack) {
  Boot(8);
  Block* piece = InSlot(0);
  Tap(piece->transform()->position());
  app().Run(0.3f);
  EXPECT_EQ(OccupiedCells(), 0);
  EXPECT_TRUE(Played("move_bad"));
  EXPECT_FLOAT_EQ(piece->transform()->position().x, Data::POS_BLOCK_BOT[0]);
}

// Kind 5 is the 2x2 square, so a fitting position shows four hints and any other position shows
// none.
TEST_F(PlayScene, DraggingShowsHintsOnlyWhereThePieceFits) {
  Boot(8, [] {
    TutorialDone();
    StoreGame(SavedGame(0, {}, {{5, 1, 3}}));
  });
  Block* piece = InSlot(1);
  const engine::Vector3 start = piece->transform()->position();
  Touch(start, engine::TouchPhase::Began);
  for (int frame = 0; frame < 8; ++frame) Touch(start, engine::TouchPhase::Stationary);
  // Works back from the cell to the finger: the anchor square lies at the finger plus the lift
  // plus its own offset at dragging scale, so both are subtracted from the cell's centre. Leaving
  // one out would aim at a neighbouring cell.
  auto fingerFor = [&](int i, int j) {
    const engine::Vector3 anchor = piece->trans[0]->localPosition() * Data::SCALE_MOVE;
    const engine::Vector3 cell = Data::MatrixToPos(i, j);
    return engine::Vector3(cell.x - anchor.x, cell.y - anchor.y - kLiftAboveFinger, 0);
  };
  auto hints = [] { return PoolsCellShadown::instance->pooledObjectsSuggest.size(); };

  Touch(fingerFor(2, 2), engine::TouchPhase::Moved);
  EXPECT_EQ(hints(), 4u);
  Touch(fingerFor(2, 7), engine::TouchPhase::Moved);  // over the right edge
  EXPECT_EQ(hints(), 0u);
  Touch(fingerFor(4, 4), engine::TouchPhase::Moved);
  EXPECT_EQ(hints(), 4u) << "the old hints are withdrawn before the new ones appear";
  Touch(fingerFor(4, 4), engine::TouchPhase::Ended);
  EXPECT_EQ(hints(), 0u);
  EXPECT_TRUE(cells().IsActiveCell(4, 4) && cells().IsActiveCell(5, 5));
}

// The tray is refilled when it is empty, not after each placement, so two pieces must remain and
// they must be the same objects as before.
TEST_F(PlayScene, PlacingOnePieceOfASetLeavesTheOthersAndCreatesNone) {
  Boot(8);
  Block* second = InSlot(1);
  Block* third = InSlot(2);
  DropPiece(InSlot(0), 3, 3);
  app().Run(0.2f);
  ASSERT_EQ(manager().blocks.size(), 2u);
  EXPECT_EQ(InSlot(1), second);
  EXPECT_EQ(InSlot(2), third);
  EXPECT_GT(OccupiedCells(), 0);
}

struct TutorialAnchorCase {
  int countHelp;
  int i, j;  // the one anchor the step's board was laid out for
};

class TutorialAnchor : public PlayScene, public ::testing::WithParamInterface<TutorialAnchorCase> {};

// Both pieces are single squares and the board is empty, so only the tutorial step can refuse the
// first drop. For step 0 the first goes to (5, 2) and flies back, and the second goes to (5, 3)
// and is accepted.
TEST_P(TutorialAnchor, AnEarlyTutorialPieceGoesOnlyWhereItsStepWantsItAndScoresNothing) {
  const TutorialAnchorCase& c = GetParam();
  Boot(8, [] {
    TutorialDone();
    StoreGame(SavedGame(0, {}, {{0, 0, 1}, {0, 1, 2}}));
  });
  // Set after Boot, which ran with the tutorial done, so that the drops alone see the early step.
  Data::countHelp = c.countHelp;

  DropPiece(InSlot(0), c.i, c.j - 1);
  EXPECT_EQ(OccupiedCells(), 0) << "a free cell beside the step's anchor is refused";
  EXPECT_TRUE(Played("move_bad"));

  DropPiece(InSlot(1), c.i, c.j);
  EXPECT_TRUE(cells().IsActiveCell(c.i, c.j));
  EXPECT_EQ(manager().score, 0) << "tutorial moves earn no points";
  EXPECT_EQ(Data::countHelp, c.countHelp + 1);
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialAnchor,
                         ::testing::Values(TutorialAnchorCase{0, 5, 3}, TutorialAnchorCase{1, 6, 5},
                                           TutorialAnchorCase{2, 5, 4}),
                         [](const auto& info) { return "Step" + std::to_string(info.param.countHelp); });

TEST_F(PlayScene, TheLastTutorialDropStoresTheCounterAndTheTrayRefillsASecondLater) {
  Boot(8, [] {
    TutorialDone();
    StoreGame(SavedGame(0, {}, {{5, 1, 2}}));
  });
  // Step 3 is the last one. Unlike the steps before it, it accepts a drop by the board's usual
  // rules, and the drop raises the counter to 4.
  Data::countHelp = 3;
  DropPiece(InSlot(1), 2, 2);
  const double dropped = Now();

  EXPECT_EQ(cells().IsActiveCell(2, 2) + cells().IsActiveCell(3, 3), 2) << "the board is tested as in any game";
  EXPECT_EQ(manager().score, 0);
  EXPECT_EQ(Data::countHelp, 4);
  // Reads the store again from disk, so the next check cannot be met by a value held in memory.
  ReloadStoreFromDisk();
  EXPECT_EQ(Utilities::PlayerPrefs::GetInt(Data::KEY_HELP), 4);

  // The two waits bracket the delay: at 0.95 s the tray is still empty, at 1.05 s it is full.
  app().Run(0.95f);
  EXPECT_TRUE(manager().blocks.empty()) << "the tray waits 1.0 s after a tutorial drop";
  app().Run(0.1f);
  ASSERT_EQ(manager().blocks.size(), 3u) << Now() - dropped << " s after the drop";
  app().Run(0.6f);
  DropPiece(InSlot(0), 0, 1);
  // The refilled piece is drawn by the game, so its number of squares is not known here and the
  // check asks only for more than zero.
  EXPECT_GT(manager().score, 0) << "the game after the tutorial scores";
}

struct DrawCase {
  int score;
  int highestKind;
};

class KindsByScore : public PlayScene, public ::testing::WithParamInterface<DrawCase> {};

// Draws 450 pieces at a fixed score and collects their kinds in a sorted set. Lowest 0, highest as
// expected and a size of highest plus one together prove that no kind between them is left out.
TEST_P(KindsByScore, TheTwoHardestKindsJoinAt3000And5000Points) {
  Boot(8);
  manager().ResetBlock();
  manager().score = GetParam().score;
  std::set<int> kinds;
  for (int round = 0; round < 150; ++round) {
    manager().SpawBlock(3);
    for (size_t k = 0; k < manager().blocks.size(); ++k) {
      kinds.insert(manager().blocks[k]->id);
      EXPECT_EQ(manager().blocks[k]->idPosInBot, static_cast<int>(k));
      EXPECT_GE(manager().blocks[k]->idSprite, 0);
      EXPECT_LE(manager().blocks[k]->idSprite, 5);
    }
    manager().ResetBlock();
    app().Step();
  }
  EXPECT_EQ(*kinds.begin(), 0);
  EXPECT_EQ(*kinds.rbegin(), GetParam().highestKind);
  EXPECT_EQ(kinds.size(), static_cast<size_t>(GetParam().highestKind + 1)) << "every kind below it is drawn too";
}

// The scores sit on both sides of each threshold: 2999 still gives kinds up to 11, 3000 gives 12,
// and 5000 gives 13.
INSTANTIATE_TEST_SUITE_P(Supply, KindsByScore,
                         ::testing::Values(DrawCase{0, 11}, DrawCase{2999, 11}, DrawCase{3000, 12},
                                           DrawCase{4999, 12}, DrawCase{5000, 13}));

const std::vector<std::string> kTwoHoles = {"########", "########", "########", "########",
                                            "###..###", "########", "########", "########"};

// Kind 1 is two squares wide and fits only into columns 3 and 4 of row 3, while the 3x3 kind 13
// fits nowhere. Each of the two cells gets its own marker.
TEST_F(PlayScene, TheSingleRemainingPlacementIsMarkedUntilTheNextDrop) {
  Boot(8, [] {
    TutorialDone();
    StoreGame(SavedGame(40, BoardFromRows(kTwoHoles), {{1, 0, 0}, {13, 1, 4}}));
  });
  ASSERT_EQ(cells().listUnique.size(), 2u);
  const engine::Vector3 first = cells().listUnique[0]->transform()->position();
  const engine::Vector3 second = cells().listUnique[1]->transform()->position();
  EXPECT_NEAR(first.x, Data::MatrixToPos(3, 3).x, 1e-5);
  EXPECT_NEAR(first.y, Data::MatrixToPos(3, 3).y, 1e-5);
  EXPECT_NEAR(second.x, Data::MatrixToPos(3, 4).x, 1e-5);
  EXPECT_NEAR(second.y, Data::MatrixToPos(3, 4).y, 1e-5);
  EXPECT_TRUE(InSlot(0)->isVisible);
  EXPECT_FALSE(InSlot(1)->isVisible) << "the piece that fits nowhere is greyed";

  DropPiece(InSlot(0), 3, 3);
  // The stored 40, two squares and the bonus for three lines. The other rows and columns are full
  // from the start but earn nothing, since the placed piece does not touch them.
  EXPECT_EQ(manager().score, 40 + 2 + 432) << "row 3 and columns 3 and 4 complete";
  EXPECT_TRUE(cells().listUnique.empty());
}

TEST_F(PlayScene, APieceFittingInSeveralPlacesIsNotMarked) {
  std::vector<std::string> threeHoles = kTwoHoles;
  // Three free cells in a row give the two-square piece two places, starting at column 3 or column
  // 4, so no placement is the last one.
  threeHoles[4] = "###...##";
  Boot(8, [&] {
    TutorialDone();
    StoreGame(SavedGame(40, BoardFromRows(threeHoles), {{1, 0, 0}, {13, 1, 4}}));
  });
  EXPECT_TRUE(cells().listUnique.empty());
  EXPECT_TRUE(InSlot(0)->isVisible);
}

// The only free cell is (0, 0) and the 3x3 piece cannot use it, so the game opens in a dead end
// with a score of 0.
TEST_F(PlayScene, AFirstDeadEndWithoutPointsAddsThreePiecesAndPlayGoesOn) {
  const std::vector<std::string> oneHole = {"########", "########", "########", "########",
                                            "########", "########", "########", ".#######"};
  Boot(8, [&] {
    TutorialDone();
    StoreGame(SavedGame(0, BoardFromRows(oneHole), {{13, 1, 4}}));
  });
  ASSERT_EQ(manager().blocks.size(), 4u);
  EXPECT_EQ(manager().blocks[0]->id, 13);
  // The stored piece keeps index 0 and slot 1, so the new pieces stand at indexes 1 to 3 with
  // slots 0 to 2. Slot 1 is then held by two pieces, which is why they are looked up by index
  // here.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(manager().blocks[static_cast<size_t>(k) + 1]->idPosInBot, k);
    EXPECT_FLOAT_EQ(manager().blocks[static_cast<size_t>(k) + 1]->transform()->position().x, Data::POS_BLOCK_BOT[k])
        << "the scene's opening slides them in";
  }
  EXPECT_FALSE(Data::isGameOver);
  EXPECT_FALSE(manager().isSaveMe);
  EXPECT_EQ(Data::idPopup, 0);
}

}  // namespace
