// The saved game: written when the app is paused (and only then during play), read back when
// the scene opens, per variant, exactly; damaged records are skipped, unreadable text starts a
// new game; and a tutorial whose steps cannot be read gives way to an ordinary game.

#include <algorithm>

#include "tests/flow/PlaySceneFixture.h"

namespace {

// Compares the board and tray of a play scene with what the preference store holds, often by
// booting twice on one folder. Keys and Pieces turn live and stored records into small comparable
// values. A test either plays and pauses the app to make it write, or puts a handmade GameData in
// the store before the scene opens. ReloadStoreFromDisk comes between a pause and a read, so that
// what is read is what reached the disk.
struct CellKey {
  int i, j, idSprite, status;
  bool operator==(const CellKey&) const = default;
};
struct PieceKey {
  int id, slot, jewel;
  bool operator==(const PieceKey&) const = default;
};

// Copies position, jewel and status; the two values that follow them in a record take no part in
// the comparisons.
std::vector<CellKey> Keys(const std::vector<GameData::CellData>& cells) {
  std::vector<CellKey> keys;
  for (const auto& c : cells) keys.push_back({c.i, c.j, c.idSprite, c.status});
  return keys;
}

// The live jewel is idSprite, while the overload for stored pieces reads idTypeJewel, so equal
// keys mean the save carried one into the other. Order counts too.
std::vector<PieceKey> Pieces(const std::vector<Block*>& blocks) {
  std::vector<PieceKey> keys;
  for (const Block* b : blocks) keys.push_back({b->id, b->idPosInBot, b->idSprite});
  return keys;
}

std::vector<PieceKey> Pieces(const std::vector<GameData::BlockData>& blocks) {
  std::vector<PieceKey> keys;
  for (const auto& b : blocks) keys.push_back({b.id, b.idPosInBot, b.idTypeJewel});
  return keys;
}

// Reads through PlayerPrefs, so it shows the disk only when ReloadStoreFromDisk has run just
// before.
GameData StoredGame() { return GameData::FromJsonText(Utilities::PlayerPrefs::GetString(Data::KEY_GAME_DATA)); }

TEST_F(PlayScene, APausedAppWritesTheRunningGameAsPrettyJson) {
  Boot(8);
  DropPiece(InSlot(0), 3, 3);
  ASSERT_GT(manager().score, 0);

  app().SetApplicationPaused(true);
  ReloadStoreFromDisk();
  const std::string text = Utilities::PlayerPrefs::GetString(Data::KEY_GAME_DATA);
  const GameData saved = GameData::FromJsonText(text);
  EXPECT_EQ(saved.score, manager().score);
  EXPECT_EQ(Keys(saved.cells), Keys(cells().GetCellsData()));
  EXPECT_EQ(Pieces(saved.blocks), Pieces(manager().blocks));
  EXPECT_EQ(saved.blocks.size(), 2u);

  EXPECT_EQ(text.rfind("{\n", 0), 0u) << "one member per line";
  // Offset 0 is the opening brace, so the first member passes too; after that each name must start
  // beyond the one before.
  size_t last = 0;
  for (const char* member : {"\"score\"", "\"countStep\"", "\"countTimeLeft\"", "\"cells\"", "\"blocks\""}) {
    const size_t at = text.find(member);
    ASSERT_NE(at, std::string::npos) << member;
    EXPECT_GT(at, last) << member << " keeps its place";
    last = at;
  }
}

TEST_F(PlayScene, ASavedGameComesBackExactly) {
  Boot(8, [] {
    TutorialDone();
    Utilities::PlayerPrefs::SetInt(Data::KEY_BEST_SCORE, 500);
  });
  DropPiece(InSlot(0), 3, 3);
  DropPiece(InSlot(2), 6, 0);
  app().SetApplicationPaused(true);
  // Score, board and tray are copied now because the next Boot destroys this world along with its
  // Manager and blocks.
  const int score = manager().score;
  const std::vector<CellKey> board = Keys(cells().GetCellsData());
  const std::vector<PieceKey> tray = Pieces(manager().blocks);
  ASSERT_FALSE(board.empty());

  // The default set-up only marks the tutorial as done, so the game found here is the one the
  // pause wrote.
  Boot(8);
  EXPECT_EQ(manager().score, score);
  EXPECT_EQ(manager().bestScore, 500);
  EXPECT_FALSE(manager().isHighScore);
  EXPECT_EQ(Keys(cells().GetCellsData()), board);
  EXPECT_EQ(Pieces(manager().blocks), tray);
  for (const Block* b : manager().blocks)
    EXPECT_FLOAT_EQ(b->transform()->position().x, Data::POS_BLOCK_BOT[static_cast<size_t>(b->idPosInBot)]);
}

TEST_F(PlayScene, EachVariantReadsOnlyItsOwnSavedGame) {
  // The keys are spelled out rather than taken from Data::KEY_GAME_DATA, which changes with the
  // variant: a renamed key would leave existing saves unread.
  const std::vector<std::pair<int, std::string>> keys = {
      {8, "MapData0808"}, {9, "MapData0808R"}, {10, "MapData"}, {11, "MapData0808B"}};
  // Each boot finds all four games. Variant 9 stores 90 points and a cell at (0, 1), variant 10
  // stores 100 and (0, 2), so reading a neighbour's key shows in both the score and the board.
  auto storeAll = [&] {
    TutorialDone();
    for (const auto& [variant, key] : keys)
      Utilities::PlayerPrefs::SetString(
          key, SavedGame(variant * 10, {{0, variant - 8, 2, 1, 0, 0}}, {{0, 1, 3}}).ToJsonText());
  };
  for (const auto& [variant, key] : keys) {
    Boot(variant, storeAll);
    EXPECT_EQ(manager().score, variant * 10) << "variant " << variant;
    EXPECT_EQ(OccupiedCells(), 1);
    EXPECT_TRUE(cells().IsActiveCell(0, variant - 8));
  }
}

struct BestCase {
  int storedBest;
  int savedScore;
  int bestShown;
  bool isHighScore;
};

class SavedBest : public PlayScene, public ::testing::WithParamInterface<BestCase> {};

// The best rises only when the saved score is strictly above it: 80 over 50 gives a new best of
// 80, while 80 against 80 leaves isHighScore false.
TEST_P(SavedBest, ASavedScoreAboveTheBestIsTheNewBestAtOnce) {
  const BestCase& c = GetParam();
  Boot(8, [&] {
    TutorialDone();
    Utilities::PlayerPrefs::SetInt(Data::KEY_BEST_SCORE, c.storedBest);
    StoreGame(SavedGame(c.savedScore, {}, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}));
  });
  EXPECT_EQ(manager().score, c.savedScore);
  EXPECT_EQ(manager().bestScore, c.bestShown);
  EXPECT_EQ(manager().isHighScore, c.isHighScore);
  EXPECT_EQ(OccupiedCells(), 0);
  EXPECT_EQ(manager().blocks.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Save, SavedBest,
                         ::testing::Values(BestCase{500, 120, 500, false}, BestCase{50, 80, 80, true},
                                           BestCase{80, 80, 80, false}));

class Unreadable : public PlayScene, public ::testing::WithParamInterface<const char*> {};

// The last text breaks off after a score of 5. The game must still open at 0, so nothing of a
// half-read record is used.
TEST_P(Unreadable, TextThatIsNotARecordStartsANewGame) {
  Boot(8, [] {
    TutorialDone();
    Utilities::PlayerPrefs::SetString(Data::KEY_GAME_DATA, GetParam());
  });
  EXPECT_EQ(manager().score, 0);
  EXPECT_EQ(OccupiedCells(), 0);
  EXPECT_EQ(manager().blocks.size(), 3u);
  EXPECT_FALSE(Data::isGameOver);
}

INSTANTIATE_TEST_SUITE_P(Save, Unreadable, ::testing::Values("{{{", "[1, 2]", "\"cells\"", "{\"score\": 5"));

TEST_F(PlayScene, RecordsThatDoNotFitTheBoardOrTheTrayAreSkippedAndTheRestKept) {
  GameData game;
  game.score = 30;
  game.cells = {
      {-1, 0, 1, 1, 0, 0}, {8, 3, 1, 1, 0, 0}, {2, 8, 1, 1, 0, 0}, {2, -4, 1, 1, 0, 0},  // off the board
      {3, 3, 1, 6, 0, 0},  {3, 4, 1, -1, 0, 0},                                          // no such status
      {5, 5, 9, 1, 0, 0},  {5, 6, -2, 1, 0, 0},                                          // no such jewel
      {1, 1, 4, 1, 0, 0},  {1, 1, 2, 4, 0, 0},                                           // kept; a repeat
      {6, 2, 3, 1, 0, 0},
  };
  game.blocks = {
      {99, 0, 1}, {-1, 0, 1},  // no such kind
      {5, 3, 1},  {5, -1, 1},  // no such slot
      {3, 2, 7},               // no such jewel
      {5, 1, 2},  {2, 1, 4},   // kept, both: a slot may hold two pieces
      {0, 0, 5},
  };
  Boot(8, [&] {
    TutorialDone();
    StoreGame(game);
  });
  EXPECT_EQ(manager().score, 30);
  // Of the two records for (1, 1) the first wins, so jewel 4 stays and the later jewel 2 with
  // status 4 is dropped.
  EXPECT_EQ(Keys(cells().GetCellsData()), (std::vector<CellKey>{{1, 1, 4, 1}, {6, 2, 3, 1}}));
  EXPECT_EQ(Pieces(manager().blocks), (std::vector<PieceKey>{{5, 1, 2}, {2, 1, 4}, {0, 0, 5}}));

  // InSlot returns the first match, here piece 5 and not piece 2; its drop takes the score from 30
  // to 34.
  DropPiece(InSlot(1), 3, 3);
  EXPECT_EQ(manager().score, 34) << "the restored game plays on";
}

// At score 0 a dead end deals three more pieces beside those still in the tray, so slots hold
// two pieces each; what the game saved of that tray is what it gets back.
TEST_F(PlayScene, ATrayWithTwoPiecesInASlotSurvivesASave) {
  const std::vector<std::string> full(8, "########");
  Boot(8, [&] {
    TutorialDone();
    StoreGame(SavedGame(0, BoardFromRows(full), {{0, 0, 1}, {1, 1, 2}, {2, 2, 3}}));
  });
  ASSERT_EQ(manager().blocks.size(), 6u) << "nothing fits: three more were dealt";
  const std::vector<PieceKey> tray = Pieces(manager().blocks);
  app().SetApplicationPaused(true);

  Boot(8, {});
  // The board is still full and the score still 0, so loading meets the same dead end: 6 restored
  // and 3 new make 9.
  ASSERT_EQ(manager().blocks.size(), 9u) << "all six came back, then three more were dealt";
  const std::vector<PieceKey> restored = Pieces(manager().blocks);
  // New pieces are added behind the restored ones, so the first six are the saved tray in its
  // order.
  EXPECT_EQ(std::vector<PieceKey>(restored.begin(), restored.begin() + 6), tray);
}

// Scores and counters near the top of their range stop there instead of wrapping to negative
// values that the next save would keep; values below zero are skipped like any bad record.
TEST_F(PlayScene, StoredScoresAndCountersAtTheEdgesOfTheirRangePlayOn) {
  struct Case {
    const char* label;
    int variant;
    int score, countStep;
    int restoredScore, restoredCountStep;
  };
  const Case cases[] = {
      {"score near the top", 8, INT32_MAX - 2, 0, INT32_MAX - 2, 0},
      {"negative score", 8, -50, 0, 0, 0},
      {"bomb count at the top", 11, 10, INT32_MAX, 10, INT32_MAX},
      {"negative bomb count", 11, 10, -7, 10, 0},
  };
  for (const Case& c : cases) {
    GameData game = SavedGame(c.score, {}, {{0, 0, 1}, {0, 1, 2}, {0, 2, 3}});
    game.countStep = c.countStep;
    Boot(c.variant, [&] {
      TutorialDone();
      StoreGame(game);
    });
    EXPECT_EQ(manager().score, c.restoredScore) << c.label;
    EXPECT_EQ(manager().countStep, c.restoredCountStep) << c.label;
    DropPiece(InSlot(0), 3, 3);
    EXPECT_GE(manager().score, c.restoredScore) << c.label;
    // With a stored count of INT32_MAX one more step would pass the top of the range; staying at
    // or above zero shows that it did not wrap.
    EXPECT_GE(manager().countStep, 0) << c.label;
    app().SetApplicationPaused(true);
    ReloadStoreFromDisk();
    EXPECT_GE(StoredGame().score, c.restoredScore) << c.label << ": saved as it was played";
    EXPECT_EQ(StoredGame().score, manager().score) << c.label;
  }
}

// The load's move check can open the second-chance offer; the opening of the scene must not
// undo what it set, and no tip may open over it. Variant 9 has its tip still due.
TEST_F(PlayScene, ASavedGameWithNoMoveLeftKeepsItsOfferOnTopAfterTheSceneOpens) {
  // A full board has no room for even a single square, and the score of 40 keeps this apart from
  // the dead end at 0, which deals more pieces instead.
  const std::vector<std::string> full(8, "########");
  for (const int variant : {8, 9}) {
    Boot(variant, [&] {
      TutorialDone();
      StoreGame(SavedGame(40, BoardFromRows(full), {{0, 0, 1}}));
    });
    EXPECT_TRUE(Data::isGameOver) << variant;
    EXPECT_EQ(Data::idPopup, 7) << variant << ": the offer is the panel on top";
    PressKey(engine::KeyCode::Escape);
    EXPECT_TRUE(Data::isPauseGame) << variant << ": the back key declined, the game is over";
    EXPECT_TRUE(std::find(panelCalls.begin(), panelCalls.end(), "gamePlayUI.SettingClick") == panelCalls.end())
        << variant << ": the back key did not open the settings";
  }
}

TEST_F(PlayScene, APauseDuringTheGameOverSequenceWritesNothing) {
  const std::vector<std::string> almostFull = {"########", "########", "########", "########",
                                               "########", "########", ".#######", "..######"};
  Boot(8, [&] {
    TutorialDone();
    StoreGame(SavedGame(100, BoardFromRows(almostFull), {{0, 0, 1}, {13, 2, 3}}));
  });
  DropPiece(InSlot(0), 0, 0);
  ASSERT_TRUE(Data::isGameOver);
  app().SetApplicationPaused(true);
  app().Run(1.0f);
  app().SetApplicationPaused(true);
  ReloadStoreFromDisk();
  // The set-up wrote this key, so its absence also shows that the end of the game removed the
  // saved one.
  EXPECT_FALSE(Utilities::PlayerPrefs::HasKey(Data::KEY_GAME_DATA));
}

TEST_F(PlayScene, APauseBeforeTheGameIsOnTheBoardKeepsTheStoredGame) {
  const GameData game = SavedGame(64, {{2, 2, 1, 1, 0, 0}}, {{4, 1, 1}});
  Boot(8, [&] {
    TutorialDone();
    StoreGame(game);
  }, 1.0f);
  // At 1.0 s the stored game is not loaded yet, which happens at 2.2 s. Writing the still empty
  // game now would replace the 64 points.
  app().SetApplicationPaused(true);
  ReloadStoreFromDisk();
  EXPECT_EQ(StoredGame().score, 64);
  EXPECT_EQ(Pieces(StoredGame().blocks), Pieces(game.blocks));
}

TEST_F(PlayScene, WithoutItsStepsTheTutorialGivesWayToAnOrdinaryGameAndStaysDue) {
  const backend::TemporaryFolder dataWithoutSteps("vantor-no-steps");
  // Points the app at an empty data folder, so the tutorial steps cannot be found.
  dataPath = dataWithoutSteps.path();
  Boot(8, /*store=*/{});  // a first start: the tutorial counter is 0
  // 4 is the value TutorialDone stores, so for this run the tutorial counts as finished.
  EXPECT_EQ(Data::countHelp, 4);
  ASSERT_EQ(manager().blocks.size(), 3u);
  DropPiece(InSlot(1), 3, 3);
  EXPECT_GT(manager().score, 0) << "points count as in any game";
  EXPECT_EQ(manager().blocks.size(), 2u);
  ReloadStoreFromDisk();
  // The 4 stays in memory; with no key on disk the next start finds the tutorial still due.
  EXPECT_FALSE(Utilities::PlayerPrefs::HasKey(Data::KEY_HELP));
}

}  // namespace
