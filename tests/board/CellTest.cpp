// One board cell: filling and emptying, the full mark, and the timed looks on real time.

#include <cmath>

#include "tests/board/BoardFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The cell under test is row 2, column 3 of variant 8, which is why the recorded seam calls below
// end in "2 3".
class CellTest : public BoardWorld {
 protected:
  void SetUp() override {
    // A failed ASSERT leaves only Boot itself, so this wrapper is what stops SetUp from going on
    // to step a world that was never built.
    ASSERT_NO_FATAL_FAILURE(Boot(8));
    // The last cell of the wave starts at 1.2 s and fades for 0.1 s, so after 1.5 s no running
    // fade can overwrite a colour set by a test.
    Wait(1.5f);  // past the board's fade-in
  }
  Cell* cell() const { return At(2, 3); }
};

TEST_F(CellTest, EmptyingLeavesAVisibleOpaqueGridSquare) {
  cell()->SetActive(true, 4, 1);
  // Made clear first, so that the white found below can only come from the emptying.
  cell()->sprFront->color = engine::Color::clear();
  cell()->SetActive(false, 0, 0);
  EXPECT_EQ(cell()->Status(), 0);
  EXPECT_FALSE(cell()->IsAbilityFull());
  EXPECT_EQ(cell()->sprFront->sprite, Net());
  EXPECT_EQ(cell()->sprFront->color, engine::Color::white());
  EXPECT_TRUE(cell()->gameObject()->activeSelf());
  // Emptied as still "active", the cell keeps counting as full (a preview mark).
  cell()->SetActive(true, 0, 0);
  EXPECT_TRUE(cell()->IsAbilityFull());
  EXPECT_EQ(cell()->Status(), 0);
}

TEST_F(CellTest, FillingShowsTheJewelAndCannotBeUnmarkedWhileOccupied) {
  cell()->SetActive(true, 3, 1);
  EXPECT_EQ(cell()->sprFront->sprite, Jewel(3));
  EXPECT_EQ(cell()->IdSprite, 3);
  EXPECT_EQ(cell()->Status(), 1);
  EXPECT_TRUE(cell()->IsAbilityFull());
  // The setter refuses to drop the mark while the status is not 0; tests that need a mismatch
  // write the field isAbilityFull instead.
  cell()->set_IsAbilityFull(false);
  EXPECT_TRUE(cell()->IsAbilityFull());
  // Filling does not touch the colour (tokens tint it).
  cell()->ChangeColor({1, 1, 1, 200 / 255.0f});
  cell()->SetActive(true, 5, 4);
  EXPECT_FLOAT_EQ(cell()->sprFront->color.a, 200 / 255.0f);
  EXPECT_TRUE(cell()->IsRocket());
}

TEST_F(CellTest, PredicatesCompareTheStatusCode) {
  struct Case {
    int status;
    bool star, bomb, rocket, addTime;
  };
  for (Case c : {Case{0, false, false, false, false}, Case{1, false, false, false, false},
                 Case{2, true, false, false, false}, Case{3, false, true, false, false},
                 Case{4, false, false, true, false}, Case{5, false, false, false, true}}) {
    cell()->set_Status(c.status);
    EXPECT_EQ(cell()->IsStar(), c.star) << c.status;
    EXPECT_EQ(cell()->IsBomb(), c.bomb) << c.status;
    EXPECT_EQ(cell()->IsRocket(), c.rocket) << c.status;
    EXPECT_EQ(cell()->IsAddTime(), c.addTime) << c.status;
  }
}

TEST_F(CellTest, AnInactiveCellHoldsNothing) {
  // Switching off with a status other than 0 deactivates the object, whereas the (false, 0, 0) of
  // a normal emptying leaves it visible.
  cell()->SetActive(false, 2, 1);  // occupied but switched off
  EXPECT_FALSE(cell()->gameObject()->activeSelf());
  EXPECT_EQ(cell()->Status(), 1) << "SetActive writes the code directly";
  // On an inactive object set_Status stores 0 whatever code it is given, so the object has to be
  // active before a status is assigned this way.
  cell()->set_Status(3);
  EXPECT_EQ(cell()->Status(), 0);
  cell()->gameObject()->SetActive(true);
  cell()->set_Status(3);
  EXPECT_EQ(cell()->Status(), 3);
}

TEST_F(CellTest, ResetAndClearMakeTheFaceTransparent) {
  cell()->SetActive(true, 1, 1);
  // Flag and status are made to disagree on purpose: Reset derives the flag again from the status,
  // giving full for 1 here and not full for 0 below.
  cell()->isAbilityFull = false;
  cell()->Reset();
  EXPECT_EQ(cell()->sprFront->color.a, 0);
  EXPECT_TRUE(cell()->IsAbilityFull());
  cell()->SetActive(false, 0, 0);
  cell()->isAbilityFull = true;
  cell()->Reset();
  EXPECT_FALSE(cell()->IsAbilityFull());
  cell()->sprFront->color = engine::Color::white();
  cell()->Clear();
  EXPECT_EQ(cell()->sprFront->color.a, 0);
}

// Effect waits 0.5 + 0.05 x index s, then fades over 0.1 s.
TEST_F(CellTest, EffectStartsAfterItsIndexDelay) {
  // Index 14 is the longest delay of an 8 x 8 wave, 7 rows plus 7 columns from the starting
  // corner: 0.5 + 0.05 x 14 = 1.2 s.
  for (int index : {0, 14}) {
    const float delay = 0.5f + 0.05f * static_cast<float>(index);
    cell()->Clear();
    cell()->Effect(engine::Color::white(), index);
    // Timers can only fire on a frame, so the checks stay two frames clear of the expected moment
    // on both sides.
    Wait(delay - 2 * kFrame);
    EXPECT_EQ(cell()->sprFront->color.a, 0) << "index " << index << " started early";
    Wait(2 * kFrame + 0.1f + 2 * kFrame);
    EXPECT_EQ(cell()->sprFront->color, engine::Color::white()) << "index " << index;
  }
}

// The burst of a cleared cell waits 0.1 x |delta| s and lives 1.5 s.
TEST_F(CellTest, EatEffectRipplesByTheDistanceEitherWay) {
  for (int delta : {-3, 3}) {
    cell()->EatEffect(2, delta, 2, 3, false);
    Wait(0.3f - 2 * kFrame);
    // A burst carries its colour id as its object name, so Live("2") finds the bursts of colour 2.
    EXPECT_THAT(Live("2"), IsEmpty()) << "delta " << delta;
    Wait(2 * kFrame);
    ASSERT_EQ(Live("2").size(), 1u) << "delta " << delta;
    const engine::Vector3 at = Live("2")[0]->transform()->position();
    EXPECT_FLOAT_EQ(at.x, cell()->transform()->position().x);
    EXPECT_FLOAT_EQ(at.y, cell()->transform()->position().y);
    EXPECT_EQ(at.z, -4.0f);
    EXPECT_EQ(Live("2")[0]->transform()->parent(), Pools::instance->transform());
    Wait(1.5f + 2 * kFrame);
    EXPECT_THAT(Live("2"), IsEmpty());
  }
}

TEST_F(CellTest, EatEffectAtTheCellItselfBurstsAtOnce) {
  // Distance 0 means no wait at all: the burst exists before a single frame is stepped.
  cell()->EatEffect(5, 0, 2, 3, true);
  EXPECT_EQ(Live("5").size(), 1u);
}

TEST_F(CellTest, ChangeSpriteShowsACrackAndShakesTheTokenOfItsStatus) {
  struct Case {
    int status;
    const char* shake;
  };
  for (Case c : {Case{1, nullptr}, Case{3, "poolsBomb.Effect 2 3 1"}, Case{4, "poolsRocket.Effect 2 3 1"},
                 Case{5, "poolAddTime.Effect 2 3 1"}}) {
    // The log outlives each turn of the loop, and the exact matches below would also see the calls
    // of the previous status.
    log_.calls.clear();
    log_.cracks.clear();
    cell()->SetActive(true, 1, c.status);
    // The crack takes the colour passed in, 4, while the cell keeps its own IdSprite of 1;
    // ResetSprite relies on that to bring back jewel 1.
    cell()->ChangeSprite(4, 2, 3);
    EXPECT_EQ(cell()->sprFront->sprite, Net());
    ASSERT_EQ(log_.cracks.size(), 1u);
    EXPECT_EQ(log_.cracks[0].scale, 1.0f);
    EXPECT_EQ(log_.cracks[0].position, cell()->transform()->position());
    EXPECT_EQ(log_.cracks[0].idSprite, 4);
    EXPECT_EQ(log_.cracks[0].crack->transform()->parent(), PoolCrack::instance->transform());
    if (c.shake) {
      EXPECT_THAT(log_.calls, ElementsAre(c.shake));
    } else {
      EXPECT_THAT(log_.calls, IsEmpty());
    }

    cell()->ResetSprite(2, 3);
    EXPECT_EQ(cell()->sprFront->sprite, Jewel(1));
    EXPECT_THAT(PoolCrack::instance->currentObjects, IsEmpty());
    if (c.shake) {
      std::string stop = c.shake;
      // The last figure of the logged call is the shake flag, so the stop call is the same text
      // ending in 0.
      stop.back() = '0';
      EXPECT_EQ(log_.calls.back(), stop);
    }
  }
}

TEST_F(CellTest, ResetSpriteOnAnEmptyCellLeavesTheCracksAlone) {
  // A crack on another cell shows whether ResetSprite touches the shared list: it returns all
  // current cracks, but only when called on an occupied cell.
  At(0, 0)->SetActive(true, 1, 1);
  At(0, 0)->ChangeSprite(1, 0, 0);
  ASSERT_EQ(PoolCrack::instance->currentObjects.size(), 1u);
  cell()->SetActive(false, 0, 0);
  cell()->ChangeSprite(1, 2, 3);
  cell()->ResetSprite(2, 3);
  EXPECT_EQ(cell()->sprFront->sprite, Net());
  EXPECT_EQ(PoolCrack::instance->currentObjects.size(), 2u);
  EXPECT_THAT(PoolCrack::instance->pooledObjects, IsEmpty());
}

TEST_F(CellTest, GameOverLookLaysABlockAndFadesOutAfterTheDelay) {
  cell()->SetActive(true, 1, 1);
  // Clear with a delay is the game-over look: the block is laid during the call and only the fade
  // waits. Clear without an argument just makes the face transparent.
  cell()->Clear(0.3f);
  EXPECT_THAT(log_.calls, ElementsAre("blockEndGame.SetTranform Cell"));
  Wait(0.3f - 2 * kFrame);
  EXPECT_EQ(cell()->sprFront->color.a, 1.0f);
  // This lands about 0.47 s into the fade, so with a fade of 1 s or longer the alpha must lie
  // strictly between 0 and 1.
  Wait(0.5f);
  EXPECT_LT(cell()->sprFront->color.a, 1.0f);
  EXPECT_GT(cell()->sprFront->color.a, 0.0f) << "the fade takes at least 1 s";
  Wait(6.0f);
  EXPECT_EQ(cell()->sprFront->color.a, 0.0f);
}

TEST_F(CellTest, GameOverBlockTakesTheFaceOfTheSpecialVariants) {
  for (int variant : {8, 9, 10, 11}) {
    log_.calls.clear();
    // Clear reads the variant when it is called, so one world can serve all four cases.
    Data::idTypeGame = variant;
    cell()->Clear(0.0f);
    std::vector<std::string> expected = {"blockEndGame.SetTranform Cell"};
    if (variant == 11) expected.push_back("blockEndGame.SetSprite block_end_bomb");
    if (variant == 9) expected.push_back("blockEndGame.SetSprite block_end_time");
    EXPECT_EQ(log_.calls, expected) << "variant " << variant;
  }
}

TEST_F(CellTest, SpriteMaskSwitchesAtOnceOrAfterTheDelay) {
  cell()->SetSpriteMask(true, 0);
  EXPECT_TRUE(cell()->spriteMask->enabled());
  cell()->SetSpriteMask(false, 0.3f);
  // Switching off is delayed as well, so the mask must still be on just before 0.3 s.
  Wait(0.3f - 2 * kFrame);
  EXPECT_TRUE(cell()->spriteMask->enabled());
  Wait(3 * kFrame);
  EXPECT_FALSE(cell()->spriteMask->enabled());
}

// Panels may stop the game's clock; the looks of the board keep to real time regardless.
TEST_F(CellTest, TimedLooksRunOnRealTimeWhenTheGameClockStops) {
  engine::Time::set_timeScale(0);
  cell()->Clear();
  cell()->Effect(engine::Color::white(), 0);
  cell()->EatEffect(1, 2, 2, 3, false);
  cell()->SetSpriteMask(true, 0.2f);
  // Long enough for the slowest of the three: the fade ends at 0.6 s, while burst and mask are due
  // at 0.2 s.
  Wait(0.7f);
  EXPECT_EQ(cell()->sprFront->color, engine::Color::white());
  EXPECT_EQ(Live("1").size(), 1u);
  EXPECT_TRUE(cell()->spriteMask->enabled());
  Wait(1.5f);
  EXPECT_THAT(Live("1"), IsEmpty()) << "the burst is given back on real time too";
}

// A colour the sprite table does not hold (a bad saved game, say) must not stop the game:
// the face and the shadow fall back to the empty-grid sprite.
TEST_F(CellTest, AColourTheTableLacksShowsTheEmptyGridFace) {
  // The table holds ids 0 to 5, so these are one past the end, below the start and far outside.
  for (int idSprite : {6, -1, 1000}) {
    cell()->SetActive(true, idSprite, 1);
    EXPECT_EQ(cell()->sprFront->sprite, Net()) << idSprite;
    EXPECT_EQ(cell()->Status(), 1) << "the cell is occupied all the same";
    // The unknown id is kept as given; only the sprite lookup falls back.
    EXPECT_EQ(cell()->IdSprite, idSprite);
    cell()->ChangeSprite(idSprite, 2, 3);
    cell()->ResetSprite(2, 3);
    EXPECT_EQ(cell()->sprFront->sprite, Net()) << idSprite;

    CellShadown* shadow = PoolsCellShadown::instance->GetObjectForType("CellShadown", false, true, false);
    ASSERT_NE(shadow, nullptr);
    shadow->SetSprite(idSprite, engine::Color32{255, 255, 255, 255});
    EXPECT_EQ(shadow->spr->sprite, Net()) << idSprite;
    // Given back without delay, so the shadow does not linger into the next turn.
    PoolsCellShadown::instance->PoolObject(shadow, 0.0f);
  }
  cell()->SetActive(true, 5, 1);
  EXPECT_EQ(cell()->sprFront->sprite, Jewel(5)) << "the last colour of the table is still its own";
}

TEST_F(CellTest, TimedLooksOfADestroyedCellEndSilently) {
  cell()->Effect(engine::Color::white(), 3);
  cell()->EatEffect(1, 4, 2, 3, false);
  cell()->SetSpriteMask(true, 0.2f);
  cell()->Clear(0.2f);
  engine::GameObject::Destroy(cell()->gameObject());
  Step(1);
  // The burst was due at 0.4 s and would live until 1.9 s, so finding none at 1 s proves its wait
  // ended with the cell.
  Wait(1.0f);
  EXPECT_THAT(Live("1"), IsEmpty());
}

}  // namespace
