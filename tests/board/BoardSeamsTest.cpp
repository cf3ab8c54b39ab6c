// The slots through which the board calls later components: silent when empty, silent again
// once the component that filled them is gone, and empty in every new world.

#include "tests/board/BoardFixture.h"

namespace {

class BoardSeamsTest : public BoardWorld {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Boot(8, false)); }
};

TEST_F(BoardSeamsTest, AnEmptySlotDoesNothingAndAnswersZero) {
  Seam<int(int, int)> count;
  EXPECT_FALSE(count.IsFilled());
  EXPECT_EQ(count(1, 2), 0);
  count.Fill([](int i, int j) { return i * 10 + j; });
  EXPECT_EQ(count(1, 2), 12);
  count.Clear();
  EXPECT_EQ(count(1, 2), 0);
}

TEST_F(BoardSeamsTest, ASlotFallsSilentWhenItsOwnerIsDestroyed) {
  engine::GameObject* keeper = engine::GameObject::Create("Keeper");
  int calls = 0;
  Seam<int()> slot;
  slot.Fill(
      [&calls] {
        ++calls;
        return 5;
      },
      keeper);
  EXPECT_EQ(slot(), 5);
  engine::GameObject::Destroy(keeper);
  EXPECT_EQ(slot(), 5) << "destruction takes effect at the end of the frame";
  Step(1);
  EXPECT_FALSE(slot.IsFilled());
  EXPECT_EQ(slot(), 0);
  EXPECT_EQ(calls, 2);
}

TEST_F(BoardSeamsTest, EveryWorldStartsWithEmptySlots) {
  EXPECT_TRUE(BoardSeams::Current().poolsBomb.CountAt.IsFilled()) << "the fixture records";
  engine::World::DestroyCurrent();
  engine::World::Create(engine::WorldConfig{});
  EXPECT_FALSE(BoardSeams::Current().poolsBomb.CountAt.IsFilled());
  EXPECT_FALSE(BoardSeams::Current().soundManager.PlaySound.IsFilled());
}

}  // namespace
