/*
 * Drives the two music tracks of MusicManager against a platform that records voices instead of
 * sounding them. The fixture spawns the manager, runs one frame and then keeps the shared
 * instance, which the tests play, pause, resume and stop. Results are read both from the manager's
 * own answers and from the recorded voices, whose number shows whether a track was resumed or
 * started afresh.
 */
#include "AudioFixture.h"
#include "game/presentation/MusicManager.h"

namespace {

class MusicTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    holder_ = MusicManager::Spawn();
    world_->Step(1.0f / 60);
    music_ = MusicManager::instance;
  }

  // What the two tracks are doing, as the second-chance offer and the menu see it.
  std::pair<bool, bool> Playing() const {
    // The background track comes first in the pair, the save track second.
    return {music_->IsPlaying(music_->audioSourceBG), music_->IsPlaying(music_->audioSourceSave)};
  }

  engine::GameObject* holder_ = nullptr;
  MusicManager* music_ = nullptr;
};

TEST_F(MusicTest, PlayStartsTheLoopingTrackAtTheGivenVolume) {
  music_->Play(music_->audioSourceBG, 1.0f);

  ASSERT_EQ(platform_->voices.size(), 1u);
  const RecordedVoice& voice = platform_->voices.begin()->second;
  EXPECT_EQ(voice.clip, "music_bg");
  EXPECT_TRUE(voice.loop);
  EXPECT_FLOAT_EQ(voice.volume, 1.0f);
  // One second more than the 60 s listed for music_bg, so a voice that didn't loop would have
  // ended by now.
  StepSeconds(61);
  EXPECT_EQ(Playing(), std::make_pair(true, false)) << "the background music stopped after one pass";
}

TEST_F(MusicTest, WithMusicOffPlayDoesNothing) {
  Data::isMusic = 0;
  music_->Play(music_->audioSourceBG, 1.0f);
  music_->Play(music_->audioSourceSave, 1.0f);

  EXPECT_TRUE(platform_->voices.empty());
  EXPECT_EQ(Playing(), std::make_pair(false, false));
}

TEST_F(MusicTest, TheSecondChanceOfferSwitchesBetweenTheTwoTracksAndBack) {
  music_->Play(music_->audioSourceBG, 1.0f);

  music_->Pause(music_->audioSourceBG);
  music_->Play(music_->audioSourceSave, 1.0f);
  StepSeconds(1);
  EXPECT_EQ(Playing(), std::make_pair(false, true));

  music_->Pause(music_->audioSourceSave);
  // Play is called here on a paused track, and it has to sound again. Whether it resumes or
  // restarts is left open.
  music_->Play(music_->audioSourceBG, 1.0f);
  StepSeconds(1);
  EXPECT_EQ(Playing(), std::make_pair(true, false));
}

TEST_F(MusicTest, UnPauseResumesAndStopEnds) {
  music_->Play(music_->audioSourceBG, 1.0f);
  music_->Pause(music_->audioSourceBG);
  music_->UnPause(music_->audioSourceBG);
  EXPECT_EQ(Playing(), std::make_pair(true, false));
  // Every PlayVoice call adds an entry, so a single one proves that the paused voice itself went
  // on.
  EXPECT_EQ(platform_->voices.size(), 1u) << "resuming restarted the track";

  music_->Stop(music_->audioSourceBG);
  EXPECT_EQ(Playing(), std::make_pair(false, false));
  EXPECT_TRUE(platform_->voices.begin()->second.stopped);
}

TEST_F(MusicTest, TheHolderSurvivesSceneChangesAndASecondCopyRemovesItself) {
  // Loading this scene spawns a second manager, which has to give way to the one already playing.
  engine::World::RegisterScene("MusicTestScene", [] { MusicManager::Spawn(); });
  music_->Play(music_->audioSourceBG, 1.0f);
  world_->LoadScene("MusicTestScene");
  StepSeconds(0.5f);

  EXPECT_EQ(MusicManager::instance, music_);
  int holders = 0;
  for (engine::GameObject* object : world_->objects()) holders += object->GetComponent<MusicManager>() != nullptr;
  EXPECT_EQ(holders, 1);
  EXPECT_EQ(Playing(), std::make_pair(true, false)) << "the scene change interrupted the music";
}

TEST_F(MusicTest, AMissingTrackIsLoggedAndStaysSilent) {
  engine::GameObject::Destroy(holder_);
  // The first manager must be gone before another is spawned, or the newcomer would remove itself
  // as a duplicate. From here on music_ is stale, so the test goes through the instance.
  world_->Step(1.0f / 60);
  MusicManager::Spawn("Sounds/no_such_track", "Sounds/music_save");
  world_->Step(1.0f / 60);

  ASSERT_EQ(platform_->logs.size(), 1u);
  EXPECT_NE(platform_->logs[0].find("no_such_track"), std::string::npos);
  MusicManager::instance->Play(MusicManager::instance->audioSourceBG, 1.0f);
  EXPECT_TRUE(platform_->voices.empty());
}

}  // namespace
