/*
 * Checks how sound effects travel from SoundManager::PlaySound through the PoolsSound pool to
 * voices on a recording platform. A request takes an idle voice or makes a new one, and the voice
 * goes inactive again once its clip has run out. The tests therefore compare two views: the Sound
 * objects in the world, active or parked, and the platform's record of what was played. Clip
 * lengths come from the listing written by the shared fixture, and the stepped times are chosen
 * around them.
 */
#include <algorithm>

#include "AudioFixture.h"
#include "game/board/BoardSeams.h"
#include "game/presentation/PoolsSound.h"
#include "game/presentation/SoundManager.h"

namespace {

// Includes parked voices, which are inactive but still in the world, so the size tells how many
// were ever made and not destroyed.
std::vector<Sound*> AllVoices() {
  std::vector<Sound*> voices;
  for (engine::GameObject* object : engine::World::Current().objects())
    if (auto* voice = object->GetComponent<Sound>()) voices.push_back(voice);
  return voices;
}

// A voice is active while in use and inactive while parked, so this counts the busy ones.
int ActiveVoiceCount() {
  auto voices = AllVoices();
  return static_cast<int>(std::count_if(voices.begin(), voices.end(),
                                        [](Sound* v) { return v->gameObject()->activeSelf(); }));
}

class SoundEffectTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    pool_ = PoolsSound::Spawn();
    world_->Step(1.0f / 60);
  }
  engine::GameObject* pool_ = nullptr;
};

TEST_F(SoundEffectTest, PlaysTheNamedClipOnceOnAVoiceUnderThePool) {
  SoundManager::PlaySound("move", 0.8f);

  ASSERT_EQ(platform_->voices.size(), 1u);
  const RecordedVoice& played = platform_->voices.begin()->second;
  EXPECT_EQ(played.clip, "move");
  EXPECT_FLOAT_EQ(played.volume, 0.8f);
  EXPECT_FALSE(played.loop);
  ASSERT_EQ(AllVoices().size(), 1u);
  // A voice stays under the pool even while it plays.
  EXPECT_EQ(AllVoices()[0]->transform()->parent(), pool_->transform());
}

TEST_F(SoundEffectTest, TheBoardsSoundSlotPlaysThroughThePool) {
  BoardSeams::Current().soundManager.PlaySound("erase", 0.6f);
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"erase"}));
}

TEST_F(SoundEffectTest, OverlappingEffectsPlayOnTheirOwnVoicesWhichReturnWhenTheirClipEnds) {
  SoundManager::PlaySound("erase", 0.6f);
  SoundManager::PlaySound("erase", 0.6f);
  ASSERT_EQ(ActiveVoiceCount(), 2);
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"erase", "erase"}));
  for (auto& [id, voice] : platform_->voices) EXPECT_FALSE(voice.stopped) << "a second effect cut off the first";

  // The two steps bracket the 0.5 s clip: at 0.4 s both voices are still busy, at 0.6 s both are
  // back.
  StepSeconds(0.4f);
  EXPECT_EQ(ActiveVoiceCount(), 2) << "voices came back before the 0.5 s clip ended";
  StepSeconds(0.2f);
  EXPECT_EQ(ActiveVoiceCount(), 0);
  for (Sound* voice : AllVoices()) EXPECT_EQ(voice->transform()->parent(), pool_->transform());

  // The idle voices are reused, oldest first, and no third voice is made.
  Sound* firstParked = AllVoices()[0];
  // With the second argument false a new voice would be allowed, yet a parked one must be
  // preferred. It comes back active though it plays nothing, so the next effect has to take the
  // other voice and the total stays at two.
  Sound* reused = PoolsSound::instance->GetObjectForType("", false, true);
  EXPECT_EQ(reused, firstParked);
  EXPECT_TRUE(reused->gameObject()->activeSelf());
  SoundManager::PlaySound("move", 0.8f);
  EXPECT_EQ(AllVoices().size(), 2u);
  EXPECT_EQ(ActiveVoiceCount(), 2);
}

TEST_F(SoundEffectTest, OnlyPooledRequestsNeverMakeANewVoice) {
  // Nothing has been played yet, so the pool is empty; with the second argument true the answer is
  // null instead of a new voice.
  EXPECT_EQ(PoolsSound::instance->GetObjectForType("", true, true), nullptr);
  EXPECT_TRUE(AllVoices().empty());
}

TEST_F(SoundEffectTest, SwitchingSoundOffSilencesLaterRequestsButLetsAPlayingClipFinish) {
  SoundManager::PlaySound("long", 0.6f);
  Data::isSound = 0;
  StepSeconds(1);
  SoundManager::PlaySound("move", 0.8f);

  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"long"}));
  EXPECT_FALSE(platform_->voices.begin()->second.stopped);
  // The setting is checked before a voice is taken, so only the one playing "long" exists.
  EXPECT_EQ(AllVoices().size(), 1u) << "a silenced request took a voice";
}

TEST_F(SoundEffectTest, ANameWithoutAClipPlaysNothingAndIsLoggedOnce) {
  SoundManager::PlaySound("no_such_clip", 0.6f);
  SoundManager::PlaySound("no_such_clip", 0.6f);
  SoundManager::PlaySound("another_missing", 0.6f);

  EXPECT_TRUE(platform_->voices.empty());
  EXPECT_TRUE(AllVoices().empty());
  // Three requests but two distinct names, so the repeated name is reported once and a different
  // one still gets its own message.
  ASSERT_EQ(platform_->logs.size(), 2u);
  EXPECT_NE(platform_->logs[0].find("no_such_clip"), std::string::npos);
  EXPECT_NE(platform_->logs[1].find("another_missing"), std::string::npos);
}

TEST_F(SoundEffectTest, ThePoolAndAPlayingVoiceSurviveASceneChange) {
  // The scene builds nothing, so a pool found after the load can only be the one that was carried
  // over.
  engine::World::RegisterScene("SoundTestEmpty", [] {});
  SoundManager::PlaySound("long", 0.6f);
  world_->LoadScene("SoundTestEmpty");
  StepSeconds(0.5f);

  ASSERT_NE(PoolsSound::instance, nullptr);
  EXPECT_EQ(PoolsSound::instance->gameObject(), pool_);
  EXPECT_EQ(ActiveVoiceCount(), 1);
  EXPECT_FALSE(platform_->voices.begin()->second.stopped);
  SoundManager::PlaySound("move", 0.8f);
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"long", "move"}));
}

TEST_F(SoundEffectTest, ASecondPoolRemovesItselfAndKeepsTheFirst) {
  PoolsSound::Spawn();
  world_->Step(1.0f / 60);

  EXPECT_EQ(PoolsSound::instance->gameObject(), pool_);
  int pools = 0;
  for (engine::GameObject* object : world_->objects()) pools += object->GetComponent<PoolsSound>() != nullptr;
  EXPECT_EQ(pools, 1);
}

TEST_F(SoundEffectTest, EmptyingThePoolDestroysIdleVoicesOnly) {
  SoundManager::PlaySound("move", 0.8f);
  // Longer than the 0.25 s of "move", so its voice is parked again and "long" can reuse it.
  StepSeconds(0.5f);
  SoundManager::PlaySound("long", 0.6f);
  SoundManager::PlaySound("erase", 0.6f);  // a second voice, busy with "long" on the first
  StepSeconds(1);
  ASSERT_EQ(AllVoices().size(), 2u);
  // After one second "erase" has ended and its voice is idle, while "long" still has most of its
  // 30 s to go.
  ASSERT_EQ(ActiveVoiceCount(), 1);

  PoolsSound::instance->PoolObject();
  // Destroyed objects leave the world when it steps, so the voices are counted after a frame.
  world_->Step(1.0f / 60);

  ASSERT_EQ(AllVoices().size(), 1u);
  EXPECT_TRUE(AllVoices()[0]->gameObject()->activeSelf());
}

}  // namespace
