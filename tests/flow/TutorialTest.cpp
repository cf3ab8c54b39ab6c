// The first game is the tutorial: four prepared boards, each with one piece and a hand that
// shows where to drag it. Played with real touches along the hand's path, it scores nothing,
// is stored as finished only after the fourth placement, and then ordinary play goes on.

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Physics2D.h"
#include "platform/engine/Resources.h"
#include "tests/flow/FollowHand.h"
#include "tests/flow/PlaySceneFixture.h"

namespace {

// The game is put on the board 2.2 s after the 8 x 8 scene opens; a step after the first is
// loaded 1.0 s after the placement before it.
constexpr float kLoadSeconds = 2.2f;
constexpr float kNextStepSeconds = 1.0f;
// The hand scales in (0.2 s wait, 0.3 s), waits 0.3 s and travels for 1.0 s; it then rests on
// its target until 2.3 s into its loop.
constexpr float kHandAtOriginSeconds = 0.6f;
constexpr float kHandAtTargetSeconds = 2.0f;

// The board after each tutorial placement, top row first.
const std::vector<std::vector<std::string>> kBoardAfterStep = {
    {"...###..", "........", "........", "........", "........", "........", "#......#", "##....##"},
    {"...###..", "........", "........", "........", "........", "........", "#......#", "##....##"},
    {"...#.#..", "........", "........", "........", "........", "........", "#......#", "##....##"},
    {"...#....", "....#...", "........", "........", "........", "........", "#......#", "##....##"},
};

class Tutorial : public PlayScene {
 protected:
  static void FreshInstall() {}

  void BootFirstGame(float run) { Boot(8, FreshInstall, run); }

  engine::Transform* hand() { return manager().guid_hand; }
  bool HandShown() { return hand()->gameObject()->activeInHierarchy(); }

  std::vector<std::string> BoardRows() {
    std::vector<std::string> rows;
    for (int i = Data::MATRIX_N - 1; i >= 0; --i) {
      std::string row;
      for (int j = 0; j < Data::MATRIX_N; ++j) row += cells().IsActiveCell(i, j) ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }

  void DragAlongHand() {
    ASSERT_TRUE(HandShown());
    ASSERT_TRUE(::DragAlongHand(app()));
  }

  // Plays the steps before `step`, leaving the clock where step `step` is loaded and its hand
  // has reached its target.
  void PlayUpTo(int step) {
    BootFirstGame(kLoadSeconds + kHandAtTargetSeconds);
    for (int k = 0; k < step; ++k) {
      DragAlongHand();
      app().Run(kNextStepSeconds + kHandAtTargetSeconds);
    }
  }

  static std::string StoredCounterOnDisk() {
    ReloadStoreFromDisk();
    return Utilities::PlayerPrefs::HasKey(Data::KEY_HELP) ? std::to_string(Utilities::PlayerPrefs::GetInt(Data::KEY_HELP))
                                                         : "absent";
  }
};

TEST_F(Tutorial, FirstGameLoadsStepZeroAndTheHandTravelsFromTheTrayToTheBoard) {
  BootFirstGame(kLoadSeconds + kHandAtOriginSeconds);

  EXPECT_EQ(Data::countHelp, 0);
  EXPECT_EQ(BoardRows(), (std::vector<std::string>{"........", "###...##", "###...##", "........", "........",
                                                   "........", "#......#", "##....##"}));
  ASSERT_EQ(manager().blocks.size(), 1u);
  EXPECT_EQ(manager().blocks[0]->id, 13) << "a 3 x 3 square fills the gap";
  EXPECT_EQ(manager().blocks[0]->idPosInBot, 1);
  EXPECT_EQ(manager().bestScore, 0);

  ASSERT_TRUE(HandShown());
  EXPECT_NEAR(hand()->position().x, 0.0f, 1e-4);
  EXPECT_NEAR(hand()->position().y, -4.49f, 1e-4);
  EXPECT_NEAR(hand()->position().z, -3.3f, 1e-4);
  EXPECT_NEAR(hand()->localScale().x, 1.0f, 1e-4);

  app().Run(kHandAtTargetSeconds - kHandAtOriginSeconds);
  EXPECT_NEAR(hand()->position().x, 0.0f, 1e-4);
  EXPECT_NEAR(hand()->position().y, 0.61f, 1e-4);

  // The loop starts over from the tray.
  app().Run(3.3f);
  EXPECT_NEAR(hand()->position().y, 0.61f, 1e-4);
  app().Run(3.3f - kHandAtTargetSeconds + kHandAtOriginSeconds);
  EXPECT_NEAR(hand()->position().y, -4.49f, 1e-4);
}

TEST_F(Tutorial, PlayedAlongTheHandItScoresNothingAndHandsOverToOrdinaryPlay) {
  PlayUpTo(0);
  for (int step = 0; step < 4; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    EXPECT_EQ(StoredCounterOnDisk(), "absent") << "the counter is stored only when the tutorial ends";
    DragAlongHand();

    EXPECT_EQ(Data::countHelp, step + 1);
    EXPECT_EQ(manager().score, 0) << "no points for tutorial moves or their lines";
    EXPECT_EQ(BoardRows(), kBoardAfterStep[static_cast<size_t>(step)]);
    EXPECT_TRUE(manager().blocks.empty() || step == 3);
    if (step < 3) app().Run(kNextStepSeconds + kHandAtTargetSeconds);
  }

  EXPECT_FALSE(HandShown()) << "hidden at once after the fourth placement";
  EXPECT_EQ(StoredCounterOnDisk(), "4");
  app().Run(kNextStepSeconds - 0.1f);
  EXPECT_TRUE(manager().blocks.empty());
  app().Run(0.2f);
  EXPECT_EQ(manager().blocks.size(), 3u) << "three ordinary pieces 1.0 s after the last step";
  EXPECT_FALSE(HandShown());

  // From here a placement scores as usual.
  app().Run(1.0f);
  Block* piece = manager().blocks[0];
  const int squares = static_cast<int>(piece->trans.size());
  DropPiece(piece, 3, 2);
  EXPECT_EQ(manager().score, squares);
}

struct RefusedCase {
  int step;
  bool handShownAgain;
};

class TutorialRefusedRelease : public Tutorial, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(TutorialRefusedRelease, HandComesBackOnlyInTheFirstThreeSteps) {
  const RefusedCase& c = GetParam();
  PlayUpTo(c.step);
  ASSERT_EQ(Data::countHelp, c.step);
  Block* piece = InSlot(1);
  ASSERT_NE(piece, nullptr);

  Touch(piece->transform()->position(), engine::TouchPhase::Began);
  EXPECT_FALSE(HandShown()) << "the hand steps aside while a piece is held";
  Touch(piece->transform()->position(), engine::TouchPhase::Ended);  // in the tray it fits nowhere

  EXPECT_EQ(Data::countHelp, c.step);
  EXPECT_EQ(manager().blocks.size(), 1u);
  EXPECT_TRUE(Played("move_bad"));
  EXPECT_EQ(HandShown(), c.handShownAgain);
}

INSTANTIATE_TEST_SUITE_P(Steps, TutorialRefusedRelease,
                         ::testing::Values(RefusedCase{0, true}, RefusedCase{1, true}, RefusedCase{2, true},
                                           RefusedCase{3, false}),
                         [](const auto& info) { return "Step" + std::to_string(info.param.step); });

TEST_F(Tutorial, LeftMidwayItStartsAgainFromTheFirstStep) {
  PlayUpTo(2);
  ASSERT_EQ(Data::countHelp, 2);

  BootFirstGame(kLoadSeconds + kHandAtOriginSeconds);  // the app is opened again

  EXPECT_EQ(Data::countHelp, 0);
  EXPECT_EQ(BoardRows(), (std::vector<std::string>{"........", "###...##", "###...##", "........", "........",
                                                   "........", "#......#", "##....##"}));
  ASSERT_EQ(manager().blocks.size(), 1u);
  EXPECT_EQ(manager().blocks[0]->id, 13);
}

// Each step file is restored whole when it is read as a saved game: every cell and the piece
// pass the checks stored games go through.
TEST_F(Tutorial, EveryStepFilePassesTheSavedGameChecks) {
  for (int step = 0; step < 4; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    std::optional<GameData> record;
    Boot(8, [&] {
      TutorialDone();
      const auto text = engine::Resources::LoadText("Help/help_start_" + std::to_string(step));
      ASSERT_TRUE(text.has_value());
      record = GameData::Parse(*text);
      ASSERT_TRUE(record.has_value());
      Utilities::PlayerPrefs::SetString(Data::KEY_GAME_DATA, *text);
    });
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->score, 0);
    EXPECT_EQ(OccupiedCells(), static_cast<int>(record->cells.size()));
    ASSERT_EQ(manager().blocks.size(), 1u);
    EXPECT_EQ(manager().blocks[0]->id, record->blocks.at(0).id);
  }
}

}  // namespace
