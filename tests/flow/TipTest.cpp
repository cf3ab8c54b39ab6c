// The tip panel: the first timed game and the first bomb game explain their special cell once;
// the timed game's countdown waits while the tip is open.

#include <string>
#include <vector>

#include "game/flow/TimeCount.h"
#include "game/flow/TipController.h"
#include "game/presentation/NamedButton.h"
#include "tests/flow/PlaySceneFixture.h"

namespace {

// The tip opens with the game at 2.2 s; its pulse is over 0.4 s later.
constexpr float kTipOpenSeconds = 3.0f;
constexpr float kPulseSeconds = 0.4f;

enum class Close { Button, BackKey };

struct TipCase {
  const char* name;
  int variant;
  const char* icon;  // "" when the variant has no tip
  const char* text;
  const char* shownKey;
  std::vector<bool> countdownPauses;  // what the tip asks of the countdown, open then closed
  Close close;
};

class Tip : public PlayScene, public ::testing::WithParamInterface<TipCase> {
 protected:
  void BootRecordingTheCountdown(int variant) {
    Boot(variant, TutorialDone, 0);
    pauses.clear();
    FlowSeams::Current().timeCount.PauseTime.Fill([this](bool isPause) { pauses.push_back(isPause); });
    app().Run(kTipOpenSeconds);
  }

  static bool TipShown() {
    for (const std::string& panel : ShownPanels())
      if (panel == "TipController") return true;
    return false;
  }

  std::vector<bool> pauses;
};

TEST_P(Tip, FirstGameOfTheVariantExplainsItsCellOnceAndTheCountdownWaitsForIt) {
  const TipCase& c = GetParam();
  BootRecordingTheCountdown(c.variant);
  const bool hasTip = std::string(c.icon).size() > 0;

  ASSERT_EQ(TipShown(), hasTip);
  if (!hasTip) {
    EXPECT_EQ(Data::idPopup, 0);
    EXPECT_TRUE(pauses.empty());
    return;
  }
  TipController* tip = TipController::instance;
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(Data::idPopup, 11);
  EXPECT_TRUE(tip->blackImage->enabled());
  EXPECT_EQ(tip->icon->sprite->name, c.icon);
  EXPECT_EQ(tip->txt->sprite->name, c.text);
  EXPECT_EQ(tip->icon->rectTransform()->sizeDelta, tip->icon->sprite->size * 100) << "drawn at its natural size";
  EXPECT_FALSE(FindReachableButton("GamePlay/Setting")) << "the backdrop covers the play screen";
  ReloadStoreFromDisk();
  EXPECT_TRUE(Utilities::PlayerPrefs::GetBool(c.shownKey)) << "marked as shown as soon as it opens";
  EXPECT_FALSE(Data::isPauseGame);

  if (c.close == Close::Button) {
    TapButton("TipController/Close");
  } else {
    PressKey(engine::KeyCode::Escape);
  }
  EXPECT_EQ(Data::idPopup, 11) << "the panel pulses before it goes";
  app().Run(kPulseSeconds);
  EXPECT_FALSE(TipShown());
  EXPECT_FALSE(tip->blackImage->enabled());
  EXPECT_EQ(Data::idPopup, 0);
  EXPECT_EQ(pauses, c.countdownPauses);

  BootRecordingTheCountdown(c.variant);  // the next game of the variant
  EXPECT_FALSE(TipShown());
  EXPECT_EQ(Data::idPopup, 0);
  EXPECT_TRUE(pauses.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Variants, Tip,
    ::testing::Values(TipCase{"Timed", 9, "tip_icon_time", "tip_text_time", "BlockVantorblock_tip_time",
                              {true, false}, Close::Button},
                      TipCase{"Bomb", 11, "tip_icon_bomb", "tip_text_bomb", "BlockVantorblock_tip_boomb", {},
                              Close::BackKey},
                      TipCase{"Classic", 8, "", "", "", {}, Close::Button},
                      TipCase{"Large", 10, "", "", "", {}, Close::Button}),
    [](const auto& info) { return std::string(info.param.name); });

// With the real countdown: not a second goes while the time tip is open, and the count goes
// on once it is closed.
TEST_F(PlayScene, TheFirstTimedGamesCountdownWaitsUntilTheTipIsClosed) {
  Boot(9, TutorialDone, kTipOpenSeconds);
  ASSERT_EQ(Data::idPopup, 11);
  ASSERT_NE(TimeCount::instance, nullptr);
  const float atTheTip = TimeCount::instance->countTimeLeft;
  app().Run(5);
  EXPECT_EQ(TimeCount::instance->countTimeLeft, atTheTip) << "the countdown ran under the tip";
  PressKey(engine::KeyCode::Escape);
  app().Run(kPulseSeconds + 4);
  EXPECT_LT(TimeCount::instance->countTimeLeft, atTheTip) << "the countdown did not go on after the tip";
}

TEST_F(PlayScene, ASecondTipPanelRemovesItself) {
  Boot(9);
  TipController* first = TipController::instance;
  ASSERT_NE(first, nullptr);
  engine::Ref<engine::GameObject> copy(engine::GameObject::Create("Tip copy"));
  copy->AddComponent<TipController>();
  app().Step();
  EXPECT_EQ(TipController::instance, first);
  EXPECT_FALSE(copy);
}

}  // namespace
