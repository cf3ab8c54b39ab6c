// The second chance: the offer at the first dead end with points, watching the rewarded
// advertisement to its end (the square shakes and clears, play goes on), closing it early,
// having none to show, declining, and the countdown of the timed variant.

#include <set>
#include <utility>

#include "game/flow/SaveMe.h"
#include "game/flow/TimeCount.h"
#include "game/presentation/MusicManager.h"
#include "game/presentation/NamedButton.h"
#include "platform/services/BuildSettings.h"
#include "platform/services/HouseAds.h"
#include "platform/services/Services.h"
#include "platform/tween/Tween.h"
#include "tests/flow/PlaySceneFixture.h"

namespace {

using Cell = std::pair<int, int>;

// Drives the rewarded continue from a nearly lost board to its possible endings. The tests seed a
// saved game, drop one piece to reach the dead end, then accept or decline the offer and move the
// clock forward in measured steps. Results are read from shared state: the popup id, the game over
// and pause flags, the playing music source, the advertisement card and the set of empty cells.
// Comparing that set before and after a run shows which square was cleared. Booting must come
// first, since the helpers read the scene's singletons.
class SecondChance : public PlayScene {
 protected:
  // The 3 x 3 square of AlmostOverGame fits again once any 5 x 5 square of the lower left is
  // cleared.
  void BootBeforeTheEnd(int variant = 8, bool advertising = true) {
    // The stored best of 50 lies below the 101 points reached at the dead end, so a new record can
    // be seen. The time tip is marked as seen because its open panel would hold the countdown of
    // variant 9, where the 60 seconds matter.
    Boot(variant, [advertising] {
      TutorialDone();
      Utilities::PlayerPrefs::SetBool(Data::KEY_TIP_TIME, true);
      Utilities::PlayerPrefs::SetInt(Data::KEY_BEST_SCORE, 50);
      GameData game = AlmostOverGame();
      game.countTimeLeft = 60;
      StoreGame(game);
      services::BuildSettings::Current().advertising = advertising;
      MusicManager::Spawn();
      Data::isMusic = 1;
    });
    Data::isMusic = 1;
    // Needs the manager spawned during the boot. The background track must be playing beforehand,
    // or the later checks that the offer silences it would prove nothing.
    MusicManager::instance->Play(MusicManager::instance->audioSourceBG, 1.0f);
  }

  // The dead end: the single square goes on (0, 0) at 101 points.
  void ReachTheOffer() {
    DropPiece(InSlot(0), 0, 0);
    app().Run(0.5f);
  }

  services::HouseAds& ads() { return *services::Services::Current().houseAds(); }

  std::set<Cell> EmptyCells() {
    std::set<Cell> empty;
    for (int i = 0; i < Data::MATRIX_N; ++i)
      for (int j = 0; j < Data::MATRIX_N; ++j)
        if (!cells().IsActiveCell(i, j)) empty.insert({i, j});
    return empty;
  }

  // Covers x to x + 4 and y to y + 4, 25 cells in all. Nothing is clipped to the board, so callers
  // choose corners that fit.
  static std::set<Cell> Square(int x, int y) {
    std::set<Cell> square;
    for (int i = x; i < x + 5; ++i)
      for (int j = y; j < y + 5; ++j) square.insert({i, j});
    return square;
  }

  // The square the clear took, found among those the draw allows, or (-1, -1).
  static Cell ClearedSquare(const std::set<Cell>& emptyAfter, const std::set<Cell>& emptyBefore, int n) {
    // The last corner tried is n - 6: on a side of 8 that is 2, whose square ends at 6 and leaves
    // row and column 7 alone.
    for (int x = 0; x <= n - 6; ++x)
      for (int y = 0; y <= n - 6; ++y) {
        std::set<Cell> expected = Square(x, y);
        expected.insert(emptyBefore.begin(), emptyBefore.end());
        // Exact equality rejects a clear that took one cell too many or too few. If earlier gaps
        // make two corners give the same union, the lowest row and then the lowest column is
        // returned.
        if (expected == emptyAfter) return {x, y};
      }
    return {-1, -1};
  }

  bool MusicPlaying(bool secondChance) {
    MusicManager* music = MusicManager::instance;
    return music->IsPlaying(secondChance ? music->audioSourceSave : music->audioSourceBG);
  }
};

TEST_F(SecondChance, TheFirstDeadEndWithPointsOpensTheOfferWithTheBestStoredAndTheSavedGameGone) {
  BootBeforeTheEnd();
  ReachTheOffer();

  EXPECT_EQ(Data::idPopup, 7);
  EXPECT_TRUE(PanelShown("SaveMe"));
  EXPECT_TRUE(SaveMe::instance->imageShadow->enabled());
  EXPECT_NE(FindReachableButton("SaveMe/OK"), nullptr);
  EXPECT_NE(FindReachableButton("SaveMe/NoThank"), nullptr);
  EXPECT_TRUE(Data::isGameOver);
  EXPECT_FALSE(Data::isPauseGame) << "the offer is not the end of the game";
  EXPECT_TRUE(MusicPlaying(true));
  EXPECT_FALSE(MusicPlaying(false));
  ReloadStoreFromDisk();
  EXPECT_EQ(Utilities::PlayerPrefs::GetInt(Data::KEY_BEST_SCORE), 101);
  EXPECT_FALSE(Utilities::PlayerPrefs::HasKey(Data::KEY_GAME_DATA));
  // Longer than the 3.2 s in which a declined offer reaches popup 2, so an offer that gave up by
  // itself would show here.
  app().Run(4.0f);
  EXPECT_EQ(Data::idPopup, 7) << "the offer waits for the player";
}

TEST_F(SecondChance, WatchingToTheEndClearsASquareOfTheLowerLeftWithoutPointsAndPlayGoesOn) {
  BootBeforeTheEnd();
  ReachTheOffer();
  const std::set<Cell> emptyBefore = EmptyCells();
  TapButton("SaveMe/OK");
  ASSERT_EQ(ads().showing(), services::HouseAds::Card::Rewarded);
  EXPECT_TRUE(Data::isViewVideo);
  EXPECT_TRUE(PanelShown("Advert"));

  app().Run(4.8f);
  EXPECT_EQ(ads().showing(), services::HouseAds::Card::Rewarded) << "five seconds of countdown";
  EXPECT_EQ(EmptyCells(), emptyBefore);
  // Completes the five seconds begun by the 4.8 s run, which pins the closing moment to the last
  // 0.2 s.
  app().Run(0.2f);
  ASSERT_EQ(ads().showing(), services::HouseAds::Card::None);
  EXPECT_FALSE(Data::isViewVideo);
  EXPECT_EQ(Data::idPopup, 0) << "the panel closes as the square starts to shake";
  EXPECT_TRUE(MusicPlaying(false));
  EXPECT_FALSE(MusicPlaying(true));

  // Mid-shake: only occupied cells of the square turn; nothing has cleared yet.
  app().Run(0.8f);
  EXPECT_EQ(EmptyCells(), emptyBefore);
  for (const Cell& empty : emptyBefore)
    EXPECT_FLOAT_EQ(cells().transformsCells[empty.first][empty.second]->localEulerAngles().z, 0.0f);
  EXPECT_TRUE(Data::isGameOver) << "the game stays over until the square is clear";

  app().Run(1.1f);
  const Cell square = ClearedSquare(EmptyCells(), emptyBefore, 8);
  EXPECT_NE(square, Cell(-1, -1)) << "the cleared cells are one 5 x 5 square within rows and columns 0 to 6";
  EXPECT_TRUE(Played("erase"));
  EXPECT_EQ(manager().score, 101) << "no points for the square";
  EXPECT_FALSE(Data::isGameOver);
  // Column 3 crosses the square wherever it was drawn, since its columns run from 0 to 4, 1 to 5
  // or 2 to 6. Five of these eight cells therefore shook and must be upright again.
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(cells().transformsCells[i][3]->localEulerAngles().z, 0.0f);

  // The 3 x 3 square fits again, so play goes on; the next dead end ends the game at once.
  EXPECT_EQ(Data::idPopup, 0);
  // A full board leaves no room for any piece, so the direct check below must find a dead end.
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) cells().SetActiveCell(true, 0, 1, i, j);
  manager().CheckAbilitiContinue();
  EXPECT_TRUE(Data::isPauseGame) << "no second offer";
  EXPECT_EQ(manager().spriteEnd->sprite->name, "caption_no_moves");
  EXPECT_FALSE(PanelShown("SaveMe"));
}

TEST_F(SecondChance, ClosingTheVideoEarlyGrantsNothingAndResumesWhatAcceptingPaused) {
  BootBeforeTheEnd();
  ReachTheOffer();
  const std::set<Cell> emptyBefore = EmptyCells();
  engine::Transform* probe = engine::GameObject::Create("Probe")->transform();
  // The move lasts 20 s, well beyond this test, so a probe that stands still has been paused and
  // has not simply arrived.
  tween::DOMoveX(probe, 10, 20);
  TapButton("SaveMe/OK");
  app().Run(1.0f);
  const float pausedAt = probe->position().x;
  app().Run(1.0f);
  EXPECT_FLOAT_EQ(probe->position().x, pausedAt) << "animations stand still while the video plays";

  TapButton("Advert/Close");
  EXPECT_EQ(ads().showing(), services::HouseAds::Card::None);
  // A granted square is clear within 1.9 s of the card closing, so 3 s would reveal one given by
  // mistake.
  app().Run(3.0f);
  EXPECT_EQ(EmptyCells(), emptyBefore);
  EXPECT_EQ(Data::idPopup, 7) << "the offer stays open";
  EXPECT_TRUE(Data::isGameOver);
  EXPECT_GT(probe->position().x, pausedAt) << "and the paused animations go on";

  // A new video is ready a second after the card closed, and this one is watched.
  TapButton("SaveMe/OK");
  EXPECT_EQ(ads().showing(), services::HouseAds::Card::Rewarded);
}

TEST_F(SecondChance, WithNoVideoReadyThePanelSaysSoPausesNothingAndDecliningStillEndsTheGame) {
  BootBeforeTheEnd(8, false);
  ReachTheOffer();
  engine::Transform* probe = engine::GameObject::Create("Probe")->transform();
  tween::DOMoveX(probe, 10, 20);
  TapButton("SaveMe/OK");
  EXPECT_EQ(ads().showing(), services::HouseAds::Card::None);
  EXPECT_TRUE(SaveMe::instance->txtNoVideo->activeInHierarchy());
  const float x = probe->position().x;
  app().Run(0.5f);
  EXPECT_GT(probe->position().x, x);

  TapButton("SaveMe/NoThank");
  EXPECT_TRUE(Data::isPauseGame);
  app().Run(3.2f);
  EXPECT_EQ(Data::idPopup, 2);
}

struct DeclineCase {
  const char* name;
  bool backKey;
};

// The fixture already brings the test base class, so only the parameter interface is added.
class Declining : public SecondChance, public ::testing::WithParamInterface<DeclineCase> {};

TEST_P(Declining, RunsTheGameOverSequenceWithTheNoMovesCaption) {
  BootBeforeTheEnd(11);
  ReachTheOffer();
  if (GetParam().backKey)
    PressKey(engine::KeyCode::Escape);
  else
    TapButton("SaveMe/NoThank");
  EXPECT_TRUE(Data::isPauseGame);
  EXPECT_EQ(manager().spriteEnd->sprite->name, "caption_no_moves") << "not the bomb variant's own caption";
  EXPECT_TRUE(MusicPlaying(false));
  app().Run(0.5f);
  EXPECT_FALSE(PanelShown("SaveMe"));
  EXPECT_FALSE(SaveMe::instance->imageShadow->enabled());
  app().Run(2.7f);
  EXPECT_EQ(Data::idPopup, 2);
}

// The case names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Offer, Declining,
                         ::testing::Values(DeclineCase{"NoThankButton", false}, DeclineCase{"BackKey", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SecondChance, InTheTimedVariantTheCountdownPausesWhileTheOfferIsOpen) {
  BootBeforeTheEnd(9);
  ReachTheOffer();
  const float atTheOffer = TimeCount::instance->countTimeLeft;
  app().Run(4);
  EXPECT_EQ(TimeCount::instance->countTimeLeft, atTheOffer) << "no tick while the offer is open";
  TapButton("SaveMe/OK");
  // The card closes at about 5.0 s, so only some 0.2 s of the countdown's 2 s wait has passed.
  app().Run(5.2f);
  ASSERT_NE(Data::idPopup, 7) << "the reward has closed the offer";
  EXPECT_EQ(TimeCount::instance->countTimeLeft, atTheOffer) << "a resumed countdown waits 2 s for its tick";
  // Brings the total to 7.3 s after the tap, just past the tick due at about 7.0 s, so exactly one
  // second is gone.
  app().Run(2.1f);
  EXPECT_EQ(TimeCount::instance->countTimeLeft, atTheOffer - 1) << "the reward closes the offer and the countdown goes on";
}

TEST_F(SecondChance, AnEmptySquareIsClearedAtOnceAndTheGameGoesOn) {
  Boot(8);
  Data::isGameOver = true;
  // No time runs between this call and the checks, so the flag must fall within the call itself.
  cells().EatCellsSaveMe(0, 0);
  EXPECT_FALSE(Data::isGameOver) << "no shake to wait for";
  EXPECT_TRUE(Played("erase"));
}

struct SquareCase {
  int variant;
  int lastCorner;  // the square's corner lies in rows and columns 0 to this
};

class SquareDraw : public SecondChance, public ::testing::WithParamInterface<SquareCase> {};

TEST_P(SquareDraw, TheSquareNeverReachesTheLastRowOrColumn) {
  Boot(GetParam().variant);
  const int n = Data::MATRIX_N;
  std::set<Cell> corners;
  for (int draw = 0; draw < 12; ++draw) {
    // Refilling before each draw keeps earlier holes out of the comparison, which is why the set
    // of cells empty beforehand can be passed as empty.
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) cells().SetActiveCell(true, 0, 1, i, j);
    manager().SaveMeEat();
    app().Run(2.0f);
    const Cell corner = ClearedSquare(EmptyCells(), {}, n);
    // A square touching the last row or column is not among the candidates, so it would come back
    // as (-1, -1) and stop the test here.
    ASSERT_NE(corner, Cell(-1, -1));
    EXPECT_LE(corner.first, GetParam().lastCorner);
    EXPECT_LE(corner.second, GetParam().lastCorner);
    corners.insert(corner);
  }
  EXPECT_GT(corners.size(), 1u) << "the square is drawn, not fixed";
}

// Corner 2 spans 2 to 6 and corner 4 spans 4 to 8, one line short of the edge on sides of 8 and
// 10.
INSTANTIATE_TEST_SUITE_P(Boards, SquareDraw, ::testing::Values(SquareCase{8, 2}, SquareCase{10, 4}));

}  // namespace
