// The headless mixer records what is played and keeps each voice "playing" for exactly its
// clip's length of virtual time, which scenario tests use to check sounds without a device.
#include <gtest/gtest.h>

#include "platform/backend/headless/HeadlessApp.h"
#include "platform/engine/Audio.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;

class SoundRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = std::make_unique<headless::HeadlessApp>();
    source_ = engine::GameObject::Create("Speaker")->AddComponent<AudioSource>();
    // The source holds the address of a fixture member, which outlives the app reset in TearDown.
    source_->clip = &clip_;
  }
  void TearDown() override { app_.reset(); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) app_->Step();
  }

  // 0.5 s is 30 frames of 1/60 s.
  AudioClip clip_{"btn", "Sounds/btn.wav", 0.5f};
  std::unique_ptr<headless::HeadlessApp> app_;
  AudioSource* source_ = nullptr;
};

TEST_F(SoundRecorderTest, RecordsNameVolumeAndUnscaledStartTime) {
  engine::Time::set_timeScale(0.5f);
  Frames(12);
  source_->volume = 0.7f;
  source_->Play();
  // Changes the voice already playing. The record must keep the 0.7 in force when Play was called,
  // while the live voice reports 0.25.
  source_->set_volume(0.25f);

  const auto& played = app_->platform().playedSounds();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].name, "btn");
  EXPECT_FLOAT_EQ(played[0].volume, 0.7f);
  EXPECT_FALSE(played[0].loop);
  // Twelve frames are 0.2 s of real time; scaled time would have given 0.1 s.
  EXPECT_NEAR(played[0].time, 12 / 60.0, 1e-5);  // real time, not the halved scaled time
  EXPECT_FLOAT_EQ(app_->platform().voiceVolume(played[0].voice), 0.25f);
}

TEST_F(SoundRecorderTest, OneShotPlaysForItsLengthOfVirtualTime) {
  source_->Play();
  // After 29 frames 0.483 s have passed, and the 30th reaches the clip's 0.5 s.
  Frames(29);
  EXPECT_TRUE(source_->isPlaying());
  Frames(1);
  EXPECT_FALSE(source_->isPlaying());
}

TEST_F(SoundRecorderTest, LoopPlaysUntilStopped) {
  source_->loop = true;
  source_->Play();
  // 600 frames are 10 s, twenty times the clip's length.
  Frames(600);
  EXPECT_TRUE(source_->isPlaying());
  source_->Stop();
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_TRUE(app_->platform().playedSounds().at(0).loop);
}

TEST_F(SoundRecorderTest, StopEndsAOneShotEarly) {
  source_->Play();
  Frames(5);
  source_->Stop();
  EXPECT_FALSE(source_->isPlaying());
  // Asks the mixer as well as the source. With 5 of 30 frames played, the voice can only have
  // ended through Stop.
  EXPECT_FALSE(app_->platform().IsVoicePlaying(app_->platform().playedSounds().at(0).voice));
}

TEST_F(SoundRecorderTest, PausedVoiceDoesNotAdvance) {
  source_->Play();
  Frames(15);
  source_->Pause();
  EXPECT_FALSE(source_->isPlaying());
  // Two seconds, four clip lengths: if paused frames counted, the voice would be over before
  // UnPause.
  Frames(120);
  source_->UnPause();
  Frames(14);
  EXPECT_TRUE(source_->isPlaying());  // 29 frames played in all
  Frames(1);
  EXPECT_FALSE(source_->isPlaying());
}

TEST_F(SoundRecorderTest, ReplayStartsANewVoiceAndRecordsIt) {
  source_->Play();
  Frames(20);
  source_->Play();
  Frames(20);
  // Forty frames after the first Play its voice would have run out, so the sound still heard is
  // the second voice, 20 frames into its 30.
  EXPECT_TRUE(source_->isPlaying());
  const auto& played = app_->platform().playedSounds();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_NE(played[0].voice, played[1].voice);
  EXPECT_FALSE(app_->platform().IsVoicePlaying(played[0].voice));
}

}  // namespace
