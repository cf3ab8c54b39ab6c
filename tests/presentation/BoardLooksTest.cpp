// The looks the board asks of the crack overlays, the game-over blocks and the end caption.
#include <gtest/gtest.h>

#include "game/board/Cells.h"
#include "game/board/Data.h"
#include "game/presentation/CaptionWords.h"
#include "game/presentation/KeyframeAnimation.h"
#include "game/presentation/MyResources.h"
#include "platform/engine/World.h"
#include "scenes/BoardTemplates.h"

namespace {

// Each test calls Boot with the variant it needs, since the variant has to be set before the board
// is built. TearDown then destroys whichever world is current.
class BoardLooksTest : public ::testing::Test {
 protected:
  // The world is created first, and the variant is set before Data::Init and CreateBoard so that
  // both run with it. Templates, resources and pools are in place before the board that uses them.
  // An ASSERT failure in here returns from Boot only; the calling test carries on.
  void Boot(int variant) {
    engine::WorldConfig config;
    config.dataPath = VANTOR_DATA_DIR;
    config.randomSeed = 3;
    world = &engine::World::Create(config);
    Data::idTypeGame = variant;
    Data::Init();
    Data::isPauseGame = false;
    RegisterBoardTemplates();
    CreateMyResources();
    CreateBoardPools();
    board = CreateBoard();
    for (int frame = 0; frame < 60; ++frame) world->Step(1 / 60.f);  // the cells exist after 0.7 s
    ASSERT_FALSE(board->cells.empty());
  }
  void TearDown() override { engine::World::DestroyCurrent(); }

  // Skips inactive objects and those awaiting destruction, so pooled spares sharing the name don't
  // count. A second match fails the test but the search goes on and the last match is returned.
  // With no match the result is null, which callers must check.
  engine::GameObject* OnlyLive(const char* name) {
    engine::GameObject* found = nullptr;
    for (auto* object : world->objects()) {
      if (object->name() != name || object->isDestroyPending() || !object->activeInHierarchy()) continue;
      EXPECT_EQ(found, nullptr) << "more than one " << name;
      found = object;
    }
    return found;
  }

  engine::World* world = nullptr;
  Cells* board = nullptr;
};

TEST_F(BoardLooksTest, ACrackLiesJustInFrontOfItsCellInThePieceColour) {
  Boot(10);
  Cell* cell = board->cells[2][7];
  // The 4 comes back below as the sprite crack_4, while 2 and 7 repeat the cell's own indices in
  // board->cells.
  cell->ChangeSprite(4, 2, 7);
  engine::GameObject* crack = OnlyLive("Crack");
  ASSERT_NE(crack, nullptr);
  engine::Vector3 at = crack->transform()->position(), cellAt = cell->transform()->position();
  EXPECT_NEAR(at.x, cellAt.x, 1e-5);
  EXPECT_NEAR(at.y, cellAt.y, 1e-5);
  EXPECT_NEAR(at.z, cellAt.z - 0.2f, 1e-5);
  EXPECT_NEAR(crack->transform()->localScale().x, Data::scaleBlockTypeGame, 1e-6);
  auto* look = crack->GetComponentInChildren<engine::SpriteRenderer>();
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->sprite->name, "crack_4");
  auto* animation = crack->GetComponent<KeyframeAnimation>();
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(animation->currentClip(), "purple");
  // The glow keeps going round while the piece hovers.
  for (int frame = 0; frame < 150; ++frame) engine::World::Current().Step(1 / 60.f);
  // The 150 frames make 2.5 s. The animation must still be running then, and it must not have
  // replaced the crack sprite.
  EXPECT_TRUE(animation->isPlaying());
  EXPECT_EQ(look->sprite->name, "crack_4");
}

TEST_F(BoardLooksTest, GameOverBlocksGoUnderTheirCellWithTheVariantFace) {
  struct Case {
    int variant;
    const char* face;
  };
  // Every variant gets a world of its own, because the variant is fixed at Boot.
  for (Case c : {Case{8, "block_end"}, Case{11, "block_end_bomb"}, Case{9, "block_end_time"}}) {
    Boot(c.variant);
    // The last two arguments select the cell, here cells[3][4], which the block is later expected
    // to hang under.
    board->SetActiveCell(true, 2, 1, 3, 4);
    board->GameOverEffect();
    engine::GameObject* block = OnlyLive("BlockEnd");
    ASSERT_NE(block, nullptr) << c.variant;
    Cell* cell = board->cells[3][4];
    EXPECT_EQ(block->transform()->parent(), cell->transform()) << c.variant;
    // The offset has the opposite sign to the crack's -0.2, so the block lies behind its cell
    // instead of in front.
    EXPECT_NEAR(block->transform()->position().z, cell->transform()->position().z + 0.1f, 1e-5);
    EXPECT_NEAR(block->transform()->position().x, cell->transform()->position().x, 1e-5);
    EXPECT_EQ(block->GetComponent<engine::SpriteRenderer>()->sprite->name, c.face) << c.variant;
    // This world has to go before the next pass boots another one.
    engine::World::DestroyCurrent();
  }
}

TEST_F(BoardLooksTest, CaptionWordsFollowTheRibbonShown) {
  Boot(8);
  const auto* noMoves = engine::Resources::LoadSprite("caption_no_moves");
  const auto* timeUp = engine::Resources::LoadSprite("caption_time_up");
  auto* caption = engine::GameObject::Create("End");
  auto* ribbon = caption->AddComponent<engine::SpriteRenderer>();
  auto* label = engine::GameObject::Create("Words", caption->transform())->AddComponent<engine::TextMesh>();
  auto* words = caption->AddComponent<CaptionWords>();
  words->ribbon = ribbon;
  words->label = label;
  // Words are looked up by sprite pointer, so the ribbon must hold the very pointers loaded above.
  words->wordsByRibbon = {{noMoves, "No more moves"}, {timeUp, "Time's up!"}};

  ribbon->sprite = timeUp;
  // The label is brought up to date while the world steps, so each ribbon change needs a frame
  // before the text is read.
  world->Step(1 / 60.f);
  EXPECT_EQ(label->text, "Time's up!");
  ribbon->sprite = noMoves;
  world->Step(1 / 60.f);
  EXPECT_EQ(label->text, "No more moves");
  ribbon->sprite = nullptr;
  world->Step(1 / 60.f);
  EXPECT_EQ(label->text, "") << "a ribbon without words shows none";
}

}  // namespace
