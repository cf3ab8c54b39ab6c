/*
 * Gives each derived test a folder and a World whose paths all lie inside it.
 */
#pragma once
// A fresh world per test on the silent platform, stepped by hand at 60 frames a second.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/World.h"
#include "tests/TestFolder.h"

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testsupport::FreshTestFolder();
    std::filesystem::create_directories(folder_ / "data");
    engine::WorldConfig config;
    config.persistentDataPath = (folder_ / "persistent").string();
    config.temporaryCachePath = (folder_ / "cache").string();
    config.dataPath = (folder_ / "data").string();
    config.randomSeed = 1234;
    world_ = &engine::World::Create(config);
  }
  void TearDown() override { engine::World::DestroyCurrent(); }

  void StepFrames(int frames, float dt = 1.0f / 60) {
    for (int i = 0; i < frames; ++i) world_->Step(dt);
  }

  std::filesystem::path folder_;
  // Not owned. TearDown destroys whichever world is current, so a test that creates another must
  // point this at it for StepFrames to step the right one.
  engine::World* world_ = nullptr;
};
