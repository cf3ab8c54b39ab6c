/*
 * Gives each test its own world and the helpers to fill and step it. SetUp makes the world before
 * the test body runs and TearDown destroys the current one afterwards. A test may call MakeWorld
 * again for another seed, and StepFrames then steps the new world.
 */
#pragma once
// A fresh world per test on the silent platform, with a fixed seed, stepped by hand at 60
// frames a second.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/Platform.h"
#include "platform/engine/World.h"
#include "platform/tween/Tween.h"
#include "tests/TestFolder.h"

class TweenWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  void SetUp() override { MakeWorld(1234); }
  void TearDown() override { engine::World::DestroyCurrent(); }

  void MakeWorld(std::uint32_t seed) {
    const std::filesystem::path folder = testsupport::TestFolder();
    engine::WorldConfig config;
    config.persistentDataPath = (folder / "persistent").string();
    config.temporaryCachePath = (folder / "cache").string();
    config.dataPath = (folder / "data").string();
    config.randomSeed = seed;
    // Only the address is kept here; the world is ended through World::DestroyCurrent, not through
    // this pointer.
    world_ = &engine::World::Create(config, std::make_unique<engine::NullPlatform>());
  }

  void StepFrames(int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) world_->Step(dt);
  }

  // Takes no world, so one must have been made first; SetUp sees to that.
  static engine::Transform* MakeTransform(const char* name = "object") {
    return engine::GameObject::Create(name)->transform();
  }

  engine::World* world_ = nullptr;
};
