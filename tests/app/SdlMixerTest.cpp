// Voices on SDL_mixer's channels, on the dummy driver (real-time mixing, no sound card).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <set>

#include "platform/backend/sdl/SdlMixer.h"

namespace {

class SdlMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    mixer_.emplace();
    ASSERT_TRUE(mixer_->open());
  }
  void TearDown() override { mixer_.reset(); }

  // Long enough that nothing ends while a case runs.
  engine::AudioClip music_{"music_bg", VANTOR_DATA_DIR "/Sounds/music_bg.wav", 10};
  engine::AudioClip click_{"btn", VANTOR_DATA_DIR "/Sounds/btn.wav", 0.1f};
  std::optional<sdl::SdlMixer> mixer_;
};

TEST_F(SdlMixerTest, VoicesPlayPauseAndStop) {
  int voice = mixer_->Play(music_, 0.5f, true);
  ASSERT_GT(voice, 0);
  EXPECT_TRUE(mixer_->IsPlaying(voice));
  mixer_->Pause(voice, true);
  EXPECT_FALSE(mixer_->IsPlaying(voice));
  mixer_->Pause(voice, false);
  EXPECT_TRUE(mixer_->IsPlaying(voice));
  mixer_->Stop(voice);
  EXPECT_FALSE(mixer_->IsPlaying(voice));
  // A stopped voice stays stopped even when its channel plays again for someone else.
  int next = mixer_->Play(music_, 1, false);
  EXPECT_NE(next, voice);
  EXPECT_FALSE(mixer_->IsPlaying(voice));
  EXPECT_TRUE(mixer_->IsPlaying(next));
}

// A short clip loads at once, so this pause falls in the first millisecond of SDL's clock.
TEST_F(SdlMixerTest, APauseAtOnceAfterOpeningTakes) {
  int voice = mixer_->Play(click_, 1, true);
  ASSERT_GT(voice, 0);
  mixer_->Pause(voice, true);
  EXPECT_FALSE(mixer_->IsPlaying(voice));
  mixer_->Pause(voice, false);
  EXPECT_TRUE(mixer_->IsPlaying(voice));
}

TEST_F(SdlMixerTest, OverlappingEffectsNeverCutEachOtherOff) {
  std::set<int> voices;
  for (int i = 0; i < 40; ++i) voices.insert(mixer_->Play(music_, 0.2f, false));
  EXPECT_EQ(voices.size(), 40u);
  EXPECT_EQ(voices.count(0), 0u);
  for (int voice : voices) EXPECT_TRUE(mixer_->IsPlaying(voice)) << voice;
}

TEST_F(SdlMixerTest, AShortClipEndsOnItsOwn) {
  int voice = mixer_->Play(click_, 1, false);
  ASSERT_GT(voice, 0);
  const Uint32 start = SDL_GetTicks();
  while (mixer_->IsPlaying(voice) && SDL_GetTicks() - start < 3000) SDL_Delay(10);
  EXPECT_FALSE(mixer_->IsPlaying(voice));
}

TEST_F(SdlMixerTest, AMissingFileGivesNoVoice) {
  engine::AudioClip missing{"nothing", VANTOR_DATA_DIR "/Sounds/no-such-clip.wav", 1};
  EXPECT_EQ(mixer_->Play(missing, 1, false), 0);
  EXPECT_FALSE(mixer_->IsPlaying(0));
}

}  // namespace
