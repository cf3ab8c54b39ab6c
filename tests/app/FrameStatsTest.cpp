// The desktop loop's frame figures: kept frame by frame only for runs that ask for them.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/backend/sdl/FrameStats.h"

namespace {

// Runs each frame through its three calls in the order the figures need: begin, work done, end.
void RunFrames(sdl::FrameStats& stats, int frames) {
  for (int i = 0; i < frames; ++i) {
    stats.BeginFrame();
    stats.WorkDone();
    stats.EndFrame();
  }
}

TEST(FrameStats, PerFrameFiguresAreKeptOnlyWhenAskedFor) {
  const auto start = std::chrono::steady_clock::now();
  for (bool keep : {false, true}) {
    sdl::FrameStats stats(start, keep);
    RunFrames(stats, 500);
    // Without keeping, all three lists must stay empty even after 500 frames; with it, each gets
    // one entry a frame.
    const size_t expected = keep ? 500u : 0u;
    EXPECT_EQ(stats.frameCpuMs().size(), expected) << keep;
    EXPECT_EQ(stats.frameWorkMs().size(), expected) << keep;
    EXPECT_EQ(stats.frameStartSeconds().size(), expected) << keep;
    EXPECT_GE(stats.firstFrameSeconds(), 0) << "the start-up time is always measured";
  }
}

TEST(FrameStats, ASceneLoadIsMarkedInTheFrameWhereTheSceneChanges) {
  sdl::FrameStats stats(std::chrono::steady_clock::now(), true);
  // Frames count from 0. The first Menu is a load at frame 0, GamePlay one at 3 and the return to
  // Menu one at 5; repeated names add nothing, so six frames give three loads.
  const char* shown[] = {"Menu", "Menu", "Menu", "GamePlay", "GamePlay", "Menu"};
  for (const char* scene : shown) {
    stats.BeginFrame();
    stats.NoteScene(scene);
    stats.WorkDone();
    stats.EndFrame();
  }
  ASSERT_EQ(stats.sceneLoads().size(), 3u);
  EXPECT_EQ(stats.sceneLoads()[0].frame, 0u);
  EXPECT_EQ(stats.sceneLoads()[1].frame, 3u);
  EXPECT_EQ(stats.sceneLoads()[1].scene, "GamePlay");
  EXPECT_EQ(stats.sceneLoads()[2].frame, 5u);
  // Pins the JSON's form as well: no spaces, and frame before scene.
  EXPECT_NE(stats.ToJson().find(R"("sceneLoads":[{"frame":0,"scene":"Menu"})"), std::string::npos) << stats.ToJson();
}

}  // namespace
