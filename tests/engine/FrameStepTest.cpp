// The frame step every driver shares: input belongs to one frame only, and long real frames
// are cut short.
#include <gtest/gtest.h>

#include "platform/engine/FrameStep.h"
#include "tests/engine/WorldFixture.h"

namespace {

class FrameStepTest : public WorldTest {};

TEST_F(FrameStepTest, InputReachesOneFrameAndIsThenGone) {
  engine::FrameInput input;
  input.AddTouch(engine::Touch{0, {10, 20}, engine::TouchPhase::Began});
  input.PressKey(engine::KeyCode::Escape);
  input.TypeText("ab");
  input.TypeText("c");

  engine::StepFrame(*world_, input, 1.0f / 60);
  ASSERT_EQ(world_->input().touches().size(), 1u);
  EXPECT_EQ(world_->input().touches()[0].position.y, 20);
  EXPECT_TRUE(world_->input().keyDown(engine::KeyCode::Escape));
  EXPECT_EQ(world_->input().typedText(), "abc");
  EXPECT_EQ(world_->time().frameCount, 1);

  engine::StepFrame(*world_, input, 1.0f / 60);
  EXPECT_TRUE(world_->input().touches().empty());
  EXPECT_FALSE(world_->input().keyDown(engine::KeyCode::Escape));
  EXPECT_EQ(world_->input().typedText(), "");
  EXPECT_NEAR(world_->time().unscaledTime, 2.0 / 60, 1e-6);
}

TEST(BoundedFrameSeconds, KeepsOrdinaryFramesAndCutsStallsAndClockSteps) {
  struct Case {
    double measured;
    float expected;
  } cases[] = {
      {0.016, 0.016f},
      {0.25, 0.25f},
      {5.0, 1.0f / 3},   // a tab that was in the background for seconds
      {-0.01, 0.0f},     // a clock that stepped back
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(engine::BoundedFrameSeconds(c.measured), c.expected) << c.measured;
}

}  // namespace
