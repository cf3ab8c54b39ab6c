/*
 * Checks in which frame delayed calls fire and how far tweens have moved, on real time and on
 * scaled time. The tests set the time scale, step the world by hand and compare frame numbers or
 * positions with values worked out from the frame length. FiringFrame does the measuring for
 * single calls; the last test instead makes its calls in the middle of a frame, from a component
 * and from another callback.
 */
#include <vector>

#include "TweenWorld.h"
#include "platform/engine/Time.h"

namespace {

using tween::Ease;

using TimingTest = TweenWorld;

// The frame (counted from the next one) in which a delayed call made now fires, or 0.
int FiringFrame(engine::World& world, float delay, float dt, int maxFrames, bool followTimeScale = false) {
  const long before = engine::Time::frameCount();
  // Zero stands for "not fired yet", both in the loop condition and in the result.
  long fired = 0;
  auto call = tween::DelayedCall(delay, [&] { fired = engine::Time::frameCount(); });
  call.SetIgnoreTimeScale(!followTimeScale);
  for (int i = 0; i < maxFrames && !fired; ++i) world.Step(dt);
  // The callback writes to a local of this function, so a call still waiting must not outlive it.
  // This matters when the clock is stopped: the call has not fired, and the test goes on stepping
  // the same world.
  call.Kill();
  return fired ? static_cast<int>(fired - before) : 0;
}

TEST_F(TimingTest, DelayedCallFiresInTheFrameWhereRealTimeReachesItsDelay) {
  struct Case {
    float delay;
    float dt;
    int frame;
  };
  // The frame is the delay divided by dt, rounded up, and at least 1: 0.25 s in frames of 0.1 s is
  // not reached at 0.2 but at 0.3, so frame 3. The exact multiples, such as 2.2 * 60 = 132, would
  // show a rounding error as a frame too many or too few.
  const Case cases[] = {
      {0.1f, 1.0f / 60, 6}, {0.5f, 1.0f / 60, 30}, {2.2f, 1.0f / 60, 132}, {0.1f, 1.0f / 30, 3},
      {0.25f, 0.1f, 3},     {1.0f, 1.0f / 61, 61}, {0.0f, 1.0f / 60, 1},
  };
  engine::Time::set_timeScale(0);  // real time does not care
  for (const Case& c : cases)
    EXPECT_EQ(FiringFrame(*world_, c.delay, c.dt, 1000), c.frame) << c.delay << " s in frames of " << c.dt;
}

TEST_F(TimingTest, DelayedCallMadeToFollowTheTimeScaleWaitsForScaledTime) {
  engine::Time::set_timeScale(0);
  EXPECT_EQ(FiringFrame(*world_, 0.1f, kFrame, 600, true), 0) << "a stopped clock never reaches the delay";
  engine::Time::set_timeScale(0.5f);
  // Half speed adds 1/120 s a frame, so 0.1 s takes 12 frames instead of 6.
  EXPECT_EQ(FiringFrame(*world_, 0.1f, kFrame, 600, true), 12);
}

TEST_F(TimingTest, TweensRunOnRealTimeUnlessToldToFollowTheTimeScale) {
  auto* real = MakeTransform("real");
  auto* scaled = MakeTransform("scaled");
  tween::DOLocalMove(real, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
  tween::DOLocalMove(scaled, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetIgnoreTimeScale(false);

  engine::Time::set_timeScale(0);
  StepFrames(30);
  EXPECT_NEAR(real->localPosition().x, 0.5f, 1e-4);
  EXPECT_EQ(scaled->localPosition().x, 0);
  // The scaled tween has gained nothing so far; 30 frames at half speed give it 0.25 s of its 1 s,
  // hence x = 0.25.
  engine::Time::set_timeScale(0.5f);
  StepFrames(30);
  EXPECT_NEAR(scaled->localPosition().x, 0.25f, 1e-4);
}

// Starts a delayed call from its first Update and notes the frames involved.
class StartsDelayedCallInUpdate : public engine::Component {
 public:
  long createdIn = 0, firedIn = 0;
  void Update() override {
    // A nonzero frame number doubles as the mark that the call has been made, so later Updates do
    // nothing.
    if (createdIn) return;
    createdIn = engine::Time::frameCount();
    tween::DelayedCall(0.1f, [this] { firedIn = engine::Time::frameCount(); }, this);
  }
};

TEST_F(TimingTest, WhatIsMadeDuringAFrameStartsPlayingInTheNextOne) {
  auto* maker = engine::GameObject::Create("maker")->AddComponent<StartsDelayedCallInUpdate>();
  long chainedCreatedIn = 0, chainedFiredIn = 0;
  tween::DelayedCall(0.05f, [&] {
    chainedCreatedIn = engine::Time::frameCount();
    tween::DelayedCall(0.1f, [&] { chainedFiredIn = engine::Time::frameCount(); });
  });
  // The outer call fires in frame 3 (0.05 * 60) and the inner one 6 frames later, in frame 9, well
  // within 20. If the frame of creation counted towards the delay, the differences would be 5.
  StepFrames(20);
  ASSERT_NE(maker->firedIn, 0);
  EXPECT_EQ(maker->firedIn - maker->createdIn, 6) << "made in a component's Update";
  ASSERT_NE(chainedFiredIn, 0);
  EXPECT_EQ(chainedCreatedIn, 3);
  EXPECT_EQ(chainedFiredIn - chainedCreatedIn, 6) << "made from a callback while the tweens are advanced";
}

}  // namespace
