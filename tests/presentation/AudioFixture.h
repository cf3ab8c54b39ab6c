#pragma once
// A fresh world whose platform records every voice it is asked to play, and a data folder
// holding only a clip listing, so the sound code is tested without the synthesised assets.
// A recorded voice plays until stopped or, unless it loops, until its clip's length has passed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "game/board/Data.h"
#include "platform/engine/World.h"
#include "tests/TestFolder.h"

struct RecordedVoice {
  std::string clip;
  float volume = 0;
  bool loop = false;
  float length = 0;
  double startedAt = 0;
  bool stopped = false;
  bool paused = false;
};

class RecordingPlatform : public engine::NullPlatform {
 public:
  std::map<int, RecordedVoice> voices;
  std::vector<std::string> logs;

  int PlayVoice(const engine::AudioClip& clip, float volume, bool loop) override {
    voices[++lastVoice_] = {clip.name, volume, loop, clip.length, engine::World::Current().time().unscaledTime};
    return lastVoice_;
  }
  void StopVoice(int voice) override { voices[voice].stopped = true; }
  void PauseVoice(int voice, bool paused) override { voices[voice].paused = paused; }
  void SetVoiceVolume(int voice, float volume) override { voices[voice].volume = volume; }
  bool IsVoicePlaying(int voice) override {
    const RecordedVoice& v = voices[voice];
    const double elapsed = engine::World::Current().time().unscaledTime - v.startedAt;
    return !v.stopped && !v.paused && (v.loop || elapsed < v.length);
  }
  void Log(engine::LogLevel, const std::string& message) override { logs.push_back(message); }

 private:
  int lastVoice_ = 0;
};

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testsupport::FreshTestFolder();
    std::filesystem::create_directories(folder_ / "data" / "Sounds");
    std::ofstream(folder_ / "data" / "Sounds" / "sounds.txt")
        << "erase 0.5\nmove 0.25\nlong 30\nmusic_bg 60\nmusic_save 40\n";
    engine::WorldConfig config;
    config.persistentDataPath = (folder_ / "persistent").string();
    config.temporaryCachePath = (folder_ / "cache").string();
    config.dataPath = (folder_ / "data").string();
    config.randomSeed = 1234;
    auto platform = std::make_unique<RecordingPlatform>();
    platform_ = platform.get();
    world_ = &engine::World::Create(config, std::move(platform));
    Data::isSound = 1;
    Data::isMusic = 1;
  }
  void TearDown() override { engine::World::DestroyCurrent(); }

  void StepSeconds(float seconds) {
    const int frames = static_cast<int>(seconds * 60 + 0.5f);
    for (int i = 0; i < frames; ++i) world_->Step(1.0f / 60);
  }

  // Voices started since the test began, in order, as clip names.
  std::vector<std::string> PlayedClips() const {
    std::vector<std::string> names;
    for (auto& [id, voice] : platform_->voices) names.push_back(voice.clip);
    return names;
  }

  std::filesystem::path folder_;
  engine::World* world_ = nullptr;
  RecordingPlatform* platform_ = nullptr;
};
