#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace {

using TimersTest = WorldTest;

TEST_F(TimersTest, RepeatingTimerDoesNotDriftOverTenThousandTicks) {
  auto* owner = engine::GameObject::Create("owner")->AddComponent<engine::Component>();
  std::vector<double> tickTimes;
  owner->InvokeRepeating("Tick", [&] { tickTimes.push_back(engine::Time::time()); }, 2.0f, 0.287f);

  // Frames of an awkward length: the leftover of each period must carry over.
  const float frame = 1.0f / 61;
  const int expectedTicks = 10000;
  const double lastDue = 2.0 + 0.287 * (expectedTicks - 1);
  while (engine::Time::time() < lastDue + frame) world_->Step(frame);

  ASSERT_GE(tickTimes.size(), static_cast<size_t>(expectedTicks));
  // The n-th tick lands within one frame after its ideal time, however many came before it.
  for (int n : {0, 1, 100, 5000, expectedTicks - 1}) {
    double ideal = 2.0 + 0.287 * n;
    EXPECT_GE(tickTimes[static_cast<size_t>(n)] + 1e-6, ideal) << n;
    EXPECT_LT(tickTimes[static_cast<size_t>(n)], ideal + frame + 1e-6) << n;
  }
}

TEST_F(TimersTest, RepeatingTimerFollowsTheTimeScale) {
  auto* owner = engine::GameObject::Create("owner")->AddComponent<engine::Component>();
  int ticks = 0;
  owner->InvokeRepeating("Tick", [&] { ++ticks; }, 1.0f, 1.0f);

  engine::Time::set_timeScale(0);
  StepFrames(600);
  EXPECT_EQ(ticks, 0) << "a paused clock must not tick";

  engine::Time::set_timeScale(2);
  StepFrames(60);  // one real second = two scaled seconds
  EXPECT_EQ(ticks, 2);
}

TEST_F(TimersTest, CancelStopsOneTimerAndDestroyStopsAll) {
  auto* owner = engine::GameObject::Create("owner")->AddComponent<engine::Component>();
  int a = 0, b = 0, once = 0;
  owner->InvokeRepeating("A", [&] { ++a; }, 0.5f, 0.5f);
  owner->InvokeRepeating("B", [&] { ++b; }, 0.5f, 0.5f);
  owner->Invoke("Once", [&] { ++once; }, 0.25f);
  StepFrames(60);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(owner->IsInvoking("Once"));

  owner->CancelInvoke("A");
  EXPECT_FALSE(owner->IsInvoking("A"));
  EXPECT_TRUE(owner->IsInvoking("B"));
  StepFrames(60);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 4);

  engine::GameObject::Destroy(owner->gameObject());
  StepFrames(120);
  EXPECT_EQ(b, 4);
}

TEST_F(TimersTest, TasksArePolledUntilDoneAndEndWithTheirOwner) {
  int polls = 0, ownedPolls = 0;
  world_->StartTask([&] { return ++polls == 3; });
  auto* owner = engine::GameObject::Create("owner");
  world_->StartTask([&] { ++ownedPolls; return false; }, engine::Ref<engine::Object>(owner));
  StepFrames(2);
  engine::Ref<engine::Object> goneOwner(owner);
  engine::GameObject::Destroy(owner);
  StepFrames(5);
  EXPECT_EQ(polls, 3);
  EXPECT_EQ(ownedPolls, 3) << "polled in the frame of the destroy, then never again";

  // Handed a Ref to an object that is already gone, a task never runs.
  ASSERT_FALSE(goneOwner);
  int orphanPolls = 0;
  world_->StartTask([&] { ++orphanPolls; return false; }, goneOwner);
  StepFrames(2);
  EXPECT_EQ(orphanPolls, 0);
}

}  // namespace

namespace {

TEST_F(TimersTest, AFrameHookMayAddHooksWhileItRuns) {
  // A system made from inside another's hook (the first tween started by a tween callback,
  // say) registers its own hook while the list is being walked. The hook captures one pointer,
  // as hooks of systems do, and reads it again after adding.
  struct Journal {
    engine::World* world;
    std::vector<std::string> ran;
    bool added = false;
  } journal{world_, {}};
  world_->AddFrameHook([state = &journal] {
    if (!state->added) {
      state->added = true;
      for (int i = 0; i < 64; ++i) state->world->AddFrameHook([state] { state->ran.push_back("late"); });
    }
    state->ran.push_back("first");
  });
  StepFrames(1);
  ASSERT_FALSE(journal.ran.empty());
  EXPECT_EQ(journal.ran.front(), "first");
  EXPECT_EQ(std::count(journal.ran.begin(), journal.ran.end(), "late"), 64) << "added hooks run in that frame";
  StepFrames(1);
  EXPECT_EQ(std::count(journal.ran.begin(), journal.ran.end(), "late"), 128);
}

}  // namespace
