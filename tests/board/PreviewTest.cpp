// The placement preview: landing hints, the crack preview of the lines a piece would
// complete, and the single-fit marker.

#include "tests/board/BoardFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Starts every test on the small board with the board and its pools ready. Hints() returns a copy
// of the pool's list, so a saved result keeps the old shadows after the pool has moved on.
class PreviewTest : public BoardWorld {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Boot(8)); }

  // The cells whose face shows the empty-grid sprite although they are occupied.
  int CrackedFaces() const {
    int count = 0;
    for (int i = 0; i < N(); ++i)
      for (int j = 0; j < N(); ++j) count += At(i, j)->Status() != 0 && At(i, j)->sprFront->sprite == Net();
    return count;
  }
  std::vector<CellShadown*> Hints() const { return PoolsCellShadown::instance->pooledObjectsSuggest; }
};

// Hints follow the order of the piece's cells, so index k pairs them. Each lies 0.1 nearer in z
// than its cell, and its alpha is 111 of 255. On this board the block scale is 1.0, so 0.7 arrives
// unchanged.
TEST_F(PreviewTest, HintsShowThePiecesJewelTranslucentOnEveryCoveredCell) {
  const std::vector<BPoint> piece = {BPoint(1, 1, 1), BPoint(1, 2, 1), BPoint(2, 1, 1)};
  board_->SetSuggests(0.7f, piece, 5);
  ASSERT_EQ(Hints().size(), 3u);
  for (size_t k = 0; k < piece.size(); ++k) {
    CellShadown* hint = Hints()[k];
    EXPECT_EQ(hint->spr->sprite, Jewel(5));
    const engine::Color expected = engine::Color32{255, 255, 255, 111};
    EXPECT_EQ(hint->spr->color, expected);
    EXPECT_FLOAT_EQ(hint->mTransform->localScale().x, 0.7f);
    EXPECT_EQ(hint->transform()->parent(), PoolsCellShadown::instance->transform());
    const engine::Vector3 cell = At(piece[k].x, piece[k].y)->transform()->position();
    EXPECT_FLOAT_EQ(hint->mTransform->position().x, cell.x);
    EXPECT_FLOAT_EQ(hint->mTransform->position().y, cell.y);
    EXPECT_FLOAT_EQ(hint->mTransform->position().z, cell.z - 0.1f);
  }
}

// Boots again to replace the small board from SetUp. The requested scale is multiplied by the
// variant's block scale: 0.7 * 0.796 = 0.5572.
TEST_F(PreviewTest, HintsScaleWithTheLargeBoard) {
  ASSERT_NO_FATAL_FAILURE(Boot(10));
  board_->SetSuggests(0.7f, {BPoint(9, 9, 1)}, 0);
  ASSERT_EQ(Hints().size(), 1u);
  EXPECT_FLOAT_EQ(Hints()[0]->mTransform->localScale().z, 0.7f * 0.796f);
}

TEST_F(PreviewTest, NoHintsWhileAPanelFreezesTheGame) {
  Data::isPauseGame = true;
  board_->SetSuggests(0.7f, {BPoint(1, 1, 1)}, 0);
  EXPECT_THAT(Hints(), IsEmpty());
  // The pool is not even asked for a shadow, so none exists that would have to be given back.
  EXPECT_THAT(Live("CellShadown"), IsEmpty());
}

TEST_F(PreviewTest, MovingToTheNextCellReplacesAllHintsReusingTheShadows) {
  const std::vector<BPoint> here = {BPoint(3, 3, 1), BPoint(3, 4, 1)};
  const std::vector<BPoint> next = {BPoint(3, 4, 1), BPoint(3, 5, 1)};
  board_->SetSuggests(0.7f, here, 1);
  const std::vector<CellShadown*> first = Hints();
  // The old preview is withdrawn before the next is set: first the cells, then the hints. Parking
  // the hints first is what lets SetSuggests take the same two shadows again instead of making
  // more, so two remain live at the end.
  board_->ResetAbilitySpriteCells(here);
  PoolsCellShadown::instance->ResetSuggest();
  EXPECT_THAT(Hints(), IsEmpty());
  for (CellShadown* s : first) EXPECT_FALSE(s->gameObject()->activeSelf());
  board_->SetSuggests(0.7f, next, 1);
  EXPECT_EQ(Hints(), first) << "the idle shadows come back oldest first";
  for (CellShadown* s : Hints()) EXPECT_TRUE(s->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(Hints()[1]->mTransform->position().x, At(3, 5)->transform()->position().x);
  EXPECT_EQ(Live("CellShadown").size(), 2u);
}

TEST_F(PreviewTest, ARowAndAColumnShowCracksTwiceOnTheCrossingAndResetRestoresBoth) {
  FillRow(4, 2);
  FillColumn(6, 2);
  // Both fills occupy the crossing, so it is emptied again to leave each line exactly one cell
  // short.
  board_->SetActiveCell(false, 0, 0, 4, 6);
  board_->SetActiveCell(true, 3, 1, 0, 0);  // an occupied cell elsewhere keeps its face
  const std::vector<BPoint> piece = {BPoint(4, 6, 1)};
  log_.cracks.clear();
  board_->CheckAbilitySpriteCells(piece, 1);
  EXPECT_TRUE(At(4, 6)->IsAbilityFull()) << "the piece's cell counts as full";
  EXPECT_EQ(At(4, 6)->Status(), 0) << "the preview never writes a status";
  EXPECT_EQ(log_.cracks.size(), 16u) << "8 + 8 cells, two cracks on the crossing";
  EXPECT_EQ(PoolCrack::instance->currentObjects.size(), 16u);
  int onCrossing = 0;
  for (const auto& crack : log_.cracks) {
    EXPECT_EQ(crack.idSprite, 1);
    onCrossing += crack.position == At(4, 6)->transform()->position();
  }
  EXPECT_EQ(onCrossing, 2);
  // The preview touches 15 different cells, but the crossing has status 0 and this helper counts
  // only occupied ones: 7 in the row and 7 in the column.
  EXPECT_EQ(CrackedFaces(), 14);
  EXPECT_EQ(At(4, 6)->sprFront->sprite, Net());
  EXPECT_EQ(At(0, 0)->sprFront->sprite, Jewel(3));

  board_->ResetAbilitySpriteCells(piece);
  EXPECT_FALSE(At(4, 6)->IsAbilityFull());
  EXPECT_EQ(CrackedFaces(), 0);
  for (int k = 0; k < N(); ++k) {
    // The crossing is skipped in both directions because it was empty before the preview and has
    // no jewel to restore.
    if (k != 6) {
      EXPECT_EQ(At(4, k)->sprFront->sprite, Jewel(2));
    }
    if (k != 4) {
      EXPECT_EQ(At(k, 6)->sprFront->sprite, Jewel(2));
    }
  }
  EXPECT_THAT(PoolCrack::instance->currentObjects, IsEmpty());
  EXPECT_EQ(PoolCrack::instance->pooledObjects.size(), 16u);
}

// Both ends of the row are open and the piece covers only one, so 7 of 8 cells count as full. The
// piece's column holds nothing else and stays incomplete too.
TEST_F(PreviewTest, ALineThatStaysIncompleteShowsNoCrack) {
  FillRow(2);
  board_->SetActiveCell(false, 0, 0, 2, 0);
  board_->SetActiveCell(false, 0, 0, 2, 7);
  board_->CheckAbilitySpriteCells({BPoint(2, 0, 1)}, 4);
  EXPECT_THAT(log_.cracks, IsEmpty());
  EXPECT_EQ(CrackedFaces(), 0);
}

// The cell with status 4 at (5, 1) carries the token. The logged numbers are row, column and on or
// off, so the preview switches its effect on and the reset switches it off.
TEST_F(PreviewTest, PreviewShakesTheTokensOfThePreviewedLineAndResetStopsThem) {
  FillRow(5);
  board_->SetActiveCell(true, 1, 4, 5, 1);
  board_->SetActiveCell(false, 0, 0, 5, 3);
  log_.calls.clear();
  const std::vector<BPoint> piece = {BPoint(5, 3, 1)};
  board_->CheckAbilitySpriteCells(piece, 0);
  EXPECT_THAT(log_.calls, ElementsAre("poolsRocket.Effect 5 1 1"));
  board_->ResetAbilitySpriteCells(piece);
  // The row is reset, and so is the piece's column, which was not previewed.
  EXPECT_THAT(log_.calls, ElementsAre("poolsRocket.Effect 5 1 1", "poolsRocket.Effect 5 1 0"));
}

// An empty list names no row or column, so the reset leaves the current preview standing. The row
// was already full, piece cell included, so all 8 faces count here.
TEST_F(PreviewTest, ResetBeforeThePieceHasAPositionDoesNothing) {
  FillRow(1);
  board_->CheckAbilitySpriteCells({BPoint(1, 1, 1)}, 0);
  board_->ResetAbilitySpriteCells({});
  EXPECT_EQ(CrackedFaces(), 8);
  EXPECT_EQ(PoolCrack::instance->currentObjects.size(), 8u);
}

// Markers come from the effect templates but are moved under the board, 0.05 in front of their
// cells and so behind the hints at 0.1. The reset empties the list at once, while the objects
// themselves disappear with the next frame.
TEST_F(PreviewTest, SingleFitMarkersSitOnTheBoardUntilReset) {
  const std::vector<BPoint> piece = {BPoint(0, 0, 1), BPoint(0, 1, 1)};
  board_->SetUnique(piece);
  ASSERT_EQ(board_->listUnique.size(), 2u);
  for (size_t k = 0; k < piece.size(); ++k) {
    engine::GameObject* marker = board_->listUnique[k].get();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->name(), "Suggest");
    EXPECT_EQ(marker->transform()->parent(), board_->transform());
    const engine::Vector3 cell = At(piece[k].x, piece[k].y)->transform()->position();
    EXPECT_FLOAT_EQ(marker->transform()->position().x, cell.x);
    EXPECT_FLOAT_EQ(marker->transform()->position().z, cell.z - 0.05f);
    EXPECT_EQ(marker->transform()->localScale(), engine::Vector3(1, 1, 1));
  }
  board_->ResetUnique();
  EXPECT_THAT(board_->listUnique, IsEmpty());
  Step(1);
  EXPECT_THAT(Live("Suggest"), IsEmpty());
}

}  // namespace
