// Variant geometry, the two conversions between cells and positions, and the start-up load of
// the shared flags from both preference stores.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/board/Data.h"
#include "game/storage/PlayerPrefs.h"
#include "platform/engine/EnginePrefs.h"
#include "platform/engine/World.h"
#include "tests/TestFolder.h"

namespace {

// One row of the variant table: idTypeGame is the input, and each other member is a value that
// Data::Init must leave in the shared Data statics.
struct VariantCase {
  int idTypeGame;
  int matrixN;
  float distanceBlock, bLeft, bBot, scaleBot, scaleBlock;
  const char* keyGameData;
  const char* keyBestScore;
};

class DataInit : public ::testing::TestWithParam<VariantCase> {};

// Init takes no argument and picks the variant from Data::idTypeGame, so the number has to be
// assigned first. The bottom slot positions at the end are literals because they are the same for
// every variant.
TEST_P(DataInit, DerivesGeometryAndKeysFromTheVariant) {
  const VariantCase v = GetParam();
  Data::idTypeGame = v.idTypeGame;
  Data::Init();
  EXPECT_EQ(Data::MATRIX_N, v.matrixN);
  EXPECT_FLOAT_EQ(Data::DISTANCE_BLOCK, v.distanceBlock);
  EXPECT_FLOAT_EQ(Data::B_LEFT, v.bLeft);
  EXPECT_FLOAT_EQ(Data::B_BOT, v.bBot);
  EXPECT_FLOAT_EQ(Data::SCALE_BOT, v.scaleBot);
  EXPECT_FLOAT_EQ(Data::scaleBlockTypeGame, v.scaleBlock);
  EXPECT_EQ(Data::KEY_GAME_DATA, v.keyGameData);
  EXPECT_EQ(Data::KEY_BEST_SCORE, v.keyBestScore);
  EXPECT_FLOAT_EQ(Data::POS_BLOCK_BOT[0], -2.2f);
  EXPECT_FLOAT_EQ(Data::POS_BLOCK_BOT[1], 0.0f);
  EXPECT_FLOAT_EQ(Data::POS_BLOCK_BOT[2], 2.2f);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, DataInit,
    ::testing::Values(VariantCase{8, 8, 0.84f, -2.94f, -2.15f, 0.4f, 1.0f, "MapData0808", "BEST0808"},
                      VariantCase{9, 8, 0.84f, -2.94f, -2.15f, 0.4f, 1.0f, "MapData0808R", "BEST0808R"},
                      VariantCase{10, 10, 0.67f, -3.01f, -2.23f, 0.5f, 0.796f, "MapData", "BEST"},
                      VariantCase{11, 8, 0.84f, -2.94f, -2.15f, 0.4f, 1.0f, "MapData0808B", "BEST0808B"},
                      // Any other number plays the bomb variant's geometry and keys.
                      VariantCase{0, 8, 0.84f, -2.94f, -2.15f, 0.4f, 1.0f, "MapData0808B", "BEST0808B"},
                      VariantCase{12, 8, 0.84f, -2.94f, -2.15f, 0.4f, 1.0f, "MapData0808B", "BEST0808B"}));

// The geometry lives in statics that outlast a test, so each geometry test selects its variant
// through this helper instead of relying on what ran before.
void UseVariant(int variant) {
  Data::idTypeGame = variant;
  Data::Init();
}

// Far corners come from origin plus pitch times index: on the small board x is -2.94 + 7 * 0.84 =
// 2.94 and y is -2.15 + 5.88 = 3.73. On the large one x is -3.01 + 9 * 0.67 = 3.02.
TEST(DataGeometry, MatrixToPosPlacesTheCornerCells) {
  UseVariant(8);
  EXPECT_EQ(Data::MatrixToPos(0, 0), engine::Vector3(-2.94f, -2.15f, 0));
  const engine::Vector3 topRight = Data::MatrixToPos(7, 7);
  EXPECT_FLOAT_EQ(topRight.x, 2.94f);
  EXPECT_FLOAT_EQ(topRight.y, 3.73f);
  EXPECT_EQ(topRight.z, 0);
  UseVariant(10);
  const engine::Vector3 large = Data::MatrixToPos(9, 9);
  EXPECT_FLOAT_EQ(large.x, 3.02f);
  EXPECT_FLOAT_EQ(large.y, 3.80f);
  // Row moves y, column moves x.
  EXPECT_FLOAT_EQ(Data::MatrixToPos(1, 0).y - Data::MatrixToPos(0, 0).y, 0.67f);
  EXPECT_EQ(Data::MatrixToPos(1, 0).x, Data::MatrixToPos(0, 0).x);
}

TEST(DataGeometry, MatrixToPosIsComputedInSinglePrecision) {
  UseVariant(10);
  for (int i = 0; i < 10; ++i) {
    // The product is rounded to float before the origin is added. The comparisons below are exact,
    // so computing in double or regrouping the terms could change the last bit and fail.
    const float offset = 0.67f * static_cast<float>(i);
    EXPECT_EQ(Data::MatrixToPos(i, i).x, offset + -3.01f);
    EXPECT_EQ(Data::MatrixToPos(i, i).y, offset + -2.23f);
  }
}

TEST(DataGeometry, PosToMatrixInvertsMatrixToPosForEveryCellOfEveryVariant) {
  for (int variant : {8, 9, 10, 11}) {
    UseVariant(variant);
    for (int i = 0; i < Data::MATRIX_N; ++i) {
      for (int j = 0; j < Data::MATRIX_N; ++j) {
        engine::Vector3 pos = Data::MatrixToPos(i, j);
        pos.z = 5.0f;  // z plays no part
        const BPoint p = Data::PosToMatrix(pos);
        EXPECT_EQ(p.x, i) << "variant " << variant << " cell " << i << "," << j;
        EXPECT_EQ(p.y, j) << "variant " << variant << " cell " << i << "," << j;
        EXPECT_EQ(p.status, 1);
        // Anywhere within just under half a pitch still snaps to the same cell.
        const float near = Data::DISTANCE_BLOCK * 0.49f;
        // The shift goes left in x and up in y, so it pushes the column quotient to j - 0.49 and
        // the row quotient to i + 0.49. Both must round back to the starting cell.
        const BPoint q = Data::PosToMatrix(pos + engine::Vector3(-near, near, 0));
        EXPECT_EQ(q.x, i);
        EXPECT_EQ(q.y, j);
      }
    }
  }
}

// The quotients here are 0.5, 1.5, 2.5, 3.5, -0.5, -1.5 and 0.52. Ties go to the even integer, so
// 0.5 gives 0 and 2.5 gives 2, where rounding halves away from zero would give 1 and 3. The last
// case is no tie and rounds up to 1.
TEST(DataGeometry, PosToMatrixSendsExactHalvesToTheEvenNeighbour) {
  // A pitch of 0.5 from the origin makes every quotient below exact in single precision.
  Data::DISTANCE_BLOCK = 0.5f;
  Data::B_LEFT = 0;
  Data::B_BOT = 0;
  struct Case {
    float pos;
    int expected;
  };
  for (Case c : {Case{0.25f, 0}, Case{0.75f, 2}, Case{1.25f, 2}, Case{1.75f, 4}, Case{-0.25f, 0},
                 Case{-0.75f, -2}, Case{0.26f, 1}}) {
    const BPoint p = Data::PosToMatrix({c.pos, c.pos, 0});
    EXPECT_EQ(p.x, c.expected) << c.pos;
    EXPECT_EQ(p.y, c.expected) << c.pos;
  }
  // Puts real geometry back, because the hand-set pitch and origin would otherwise stay in the
  // statics for later code.
  UseVariant(8);
}

// A quotient of -0.51 rounds to -1, and cell (8, 9) comes back as it is on a board whose indices
// end at 7. Callers must therefore check the range before they index the grid. The x position
// decides the column, p.y, and the y position decides the row, p.x.
TEST(DataGeometry, PosToMatrixDoesNotClampOffBoardPositions) {
  UseVariant(8);
  const float justPastHalf = Data::DISTANCE_BLOCK * 0.51f;
  EXPECT_EQ(Data::PosToMatrix({Data::B_LEFT - justPastHalf, Data::B_BOT, 0}).y, -1);
  EXPECT_EQ(Data::PosToMatrix({Data::B_LEFT, Data::B_BOT - justPastHalf, 0}).x, -1);
  EXPECT_EQ(Data::PosToMatrix(Data::MatrixToPos(8, 9)).x, 8);
  EXPECT_EQ(Data::PosToMatrix(Data::MatrixToPos(8, 9)).y, 9);
}

// Gives each test an empty folder and a live world, since InitStatic reads both the engine's
// preferences and the game's own. The Data statics are not reset here, so tests set the ones they
// depend on.
class DataInitStatic : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testsupport::FreshTestFolder();
    OpenWorld(11);
  }
  void TearDown() override { engine::World::DestroyCurrent(); }

  // A new world over the same folders, like the next start of the app.
  void OpenWorld(std::uint32_t seed) {
    engine::WorldConfig config;
    config.persistentDataPath = folder_.string();
    config.temporaryCachePath = (folder_ / "cache").string();
    config.dataPath = (folder_ / "data").string();
    config.randomSeed = seed;
    engine::World::Create(config);
    // The folder, device text and cipher text are the same at every opening, so a second start is
    // configured exactly like the first.
    Utilities::PlayerPrefs::Configure({folder_.string(), std::string("test-device"), Utilities::DEFAULT_CIPHER_TEXT});
  }

  std::filesystem::path folder_;
};

TEST_F(DataInitStatic, ResetsTheGameFlagsAndReadsTheDefaultsOfAFreshStore) {
  // Everything starts away from its resting value, so a flag that InitStatic failed to reset, or
  // wrongly touched, would show up.
  Data::isPauseGame = Data::isGameOver = Data::isHaveRocketFly = true;
  Data::isPlayEffect = true;
  Data::idPopup = 3;
  Data::InitStatic();
  EXPECT_FALSE(Data::isPauseGame);
  EXPECT_FALSE(Data::isGameOver);
  EXPECT_FALSE(Data::isHaveRocketFly);
  // Flags that InitStatic does not own keep their values.
  EXPECT_TRUE(Data::isPlayEffect);
  EXPECT_EQ(Data::idPopup, 3);
  EXPECT_EQ(Data::isSound, 1);
  EXPECT_EQ(Data::isMusic, 1);
  EXPECT_EQ(Data::countHelp, 0);
  EXPECT_FALSE(Data::isTipBoomb);
  EXPECT_FALSE(Data::isTipTime);
}

// Each stored value differs from what a fresh store yields (1, 1, 0, false, false), so falling
// back to a default cannot pass for a read.
TEST_F(DataInitStatic, ReadsTheStoredSwitchesCounterAndTipFlags) {
  Utilities::PlayerPrefs::SetInt(Data::KEY_SOUND, 0);
  Utilities::PlayerPrefs::SetInt(Data::KEY_MUSIC, 0);
  Utilities::PlayerPrefs::SetInt(Data::KEY_HELP, 4);
  Utilities::PlayerPrefs::SetBool(Data::KEY_TIP_BOOMB, true);
  Utilities::PlayerPrefs::SetBool(Data::KEY_TIP_TIME, true);
  Data::InitStatic();
  EXPECT_EQ(Data::isSound, 0);
  EXPECT_EQ(Data::isMusic, 0);
  EXPECT_EQ(Data::countHelp, 4);
  EXPECT_TRUE(Data::isTipBoomb);
  EXPECT_TRUE(Data::isTipTime);
}

TEST_F(DataInitStatic, CreatesAPlayerNameOnceAndKeepsItOnTheNextStart) {
  Data::InitStatic();
  const std::string first = Data::namePlayer;
  // A reverse search limited to position 0 is a starts-with test. It has to hold before the next
  // line skips the six letters of the prefix.
  ASSERT_EQ(first.rfind("Player", 0), 0u) << first;
  const int number = std::stoi(first.substr(6));
  EXPECT_GE(number, 100);
  EXPECT_LE(number, 1999);
  // Rebuilding the name from the parsed number catches what stoi tolerates: "Player0123" would
  // parse as 123 and fail to match, and so would trailing characters.
  EXPECT_EQ(first, "Player" + std::to_string(number)) << "plain decimal, no padding";
  EXPECT_EQ(engine::PlayerPrefs::GetString(Data::KEY_NAME_PLAYER), first);

  // The name was saved at once: a new world with another seed reads it back from disk.
  engine::World::DestroyCurrent();
  OpenWorld(99);
  // The static survives the change of world, so without clearing it the last check could pass on
  // the old value in memory.
  Data::namePlayer.clear();
  Data::InitStatic();
  EXPECT_EQ(Data::namePlayer, first);
}

// The name is looked up in the engine's store, and a new one is made only when none is there. A
// stored name need not have the generated form.
TEST_F(DataInitStatic, KeepsANameAlreadyInTheEngineStore) {
  engine::PlayerPrefs::SetString(Data::KEY_NAME_PLAYER, "Ada");
  Data::InitStatic();
  EXPECT_EQ(Data::namePlayer, "Ada");
}

}  // namespace
