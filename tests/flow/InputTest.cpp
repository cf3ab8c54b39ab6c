// The opening of the scene and the frame handler: what a touch picks (anywhere on a piece,
// never its neighbour, the settings button with its pulse rule), touches while a panel is
// open, vanishing touches, further fingers, the back key table and the single controller.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/board/PoolsCellShadown.h"
#include "platform/engine/Application.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Resources.h"
#include "tests/flow/PlaySceneFixture.h"

namespace {

// Feeds touches and keys to a booted play scene frame by frame and checks what the controller
// picks, moves or opens. The picked piece is read from manager().blockTouched, and panel actions
// are mostly seen as entries in panelCalls, so the tests show which call was made and not what a
// panel does with it. The opening is checked by its times and resting places. The grab tests
// rebuild the tray by hand for many piece kinds and try a set of fingers on one piece of each
// tray.
constexpr float kWidestScreenHalfWidth = 4.8f;

// The number of hints now shown on the board for a held piece. It reads
// PoolsCellShadown::instance, so a scene must be booted first.
size_t PoolsOfHints() { return PoolsCellShadown::instance->pooledObjectsSuggest.size(); }

struct OpeningCase {
  int variant;
  float loadAt;
};

class Opening : public PlayScene, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(Opening, TheScreenFadesInTheBoardSlidesInAndTheGameComesAfterTheBoardsWave) {
  const OpeningCase& c = GetParam();
  // 0.45 s lies within the fade: the black cover is still active but already partly clear, and the
  // board and the tray have not moved yet.
  Boot(c.variant, TutorialDone, 0.45f);
  EXPECT_FLOAT_EQ(manager().board->position().y, 12.0f);
  EXPECT_FLOAT_EQ(manager().bot->position().y, -8.0f);
  ASSERT_TRUE(manager().blackOut->gameObject()->activeSelf());
  EXPECT_LT(manager().blackOut->color.a, 1.0f);

  // Brings the total to 0.05 s before the load, 2.15 s for variant 8; the next 0.1 s then crosses
  // it.
  app().Run(c.loadAt - 0.05f - 0.45f);
  EXPECT_TRUE(Played("Down"));
  EXPECT_FALSE(manager().blackOut->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(manager().board->position().y, 1.1f);
  EXPECT_FLOAT_EQ(manager().bot->position().y, -4.04f);
  EXPECT_TRUE(manager().blocks.empty());

  app().Run(0.1f);
  ASSERT_EQ(manager().blocks.size(), 3u);
  app().Run(0.6f);
  for (int k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(InSlot(k)->transform()->position().x, Data::POS_BLOCK_BOT[k]);
    EXPECT_FLOAT_EQ(InSlot(k)->transform()->position().y, -4.04f);
  }
  // The board's own space is the world once it rests: cell (i, j) lies where pieces look for it.
  const int last = Data::MATRIX_N - 1;
  // The far corner shows an error in the spacing of the cells as well as one in the board's
  // position.
  const engine::Vector3 corner = cells().transformsCells[last][last]->position();
  EXPECT_FLOAT_EQ(corner.x, Data::MatrixToPos(last, last).x);
  EXPECT_FLOAT_EQ(corner.y, Data::MatrixToPos(last, last).y);
}

INSTANTIATE_TEST_SUITE_P(Input, Opening, ::testing::Values(OpeningCase{8, 2.2f}, OpeningCase{10, 2.4f}));

// The widest and the largest piece beside every kind in every slot, and a finger on each
// square and on each corner of the piece's collider: the touch picks that piece and nothing else.
class Grab : public PlayScene, public ::testing::WithParamInterface<int> {
 protected:
  // Each square of the piece and each corner of its collider, just inside.
  static std::vector<engine::Vector3> FingersOn(Block* piece) {
    std::vector<engine::Vector3> fingers;
    for (engine::Transform* square : piece->trans) fingers.push_back(square->position());
    const auto* collider = piece->gameObject()->GetComponent<engine::BoxCollider2D>();
    // Half the collider's size, drawn in by 2 percent, so that rounding on the edge does not
    // decide a corner finger. TransformPoint then applies the piece's place and its scale in the
    // tray.
    const engine::Vector2 half = collider->size * (0.5f * 0.98f);
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f}) fingers.push_back(piece->transform()->TransformPoint({sx * half.x, sy * half.y, 0}));
    return fingers;
  }
};

TEST_P(Grab, AFingerAnywhereOnAPiecePicksThatPiece) {
  Boot(GetParam());
  // 2 neighbours, 14 kinds and 3 slots make 84 trays per variant, each tried with a finger on
  // every square and on four corners.
  for (int neighbour : {12, 13}) {
    for (int kind = 0; kind < 14; ++kind) {
      for (int slot = 0; slot < 3; ++slot) {
        manager().ResetBlock();
        for (int k = 0; k < 3; ++k)
          manager().blocks.push_back(manager().CreateBlock(k == slot ? kind : neighbour, k, k));
        manager().BlocksIn();
        app().Run(0.6f);
        Block* target = InSlot(slot);
        for (const engine::Vector3& finger : FingersOn(target)) {
          Touch(finger, engine::TouchPhase::Began);
          EXPECT_EQ(manager().blockTouched.get(), target) << "kind " << kind << " in slot " << slot << " beside "
                                                          << neighbour << " at " << finger.x << ", " << finger.y;
          Touch(finger, engine::TouchPhase::Ended);
          // Lets the released piece settle back in its slot. The finger positions were taken once,
          // while the pieces were at rest, and could miss a piece still on its way.
          app().Run(0.15f);
        }
      }
    }
  }
  EXPECT_TRUE(std::find(panelCalls.begin(), panelCalls.end(), "gamePlayUI.SettingClick") == panelCalls.end());
}

INSTANTIATE_TEST_SUITE_P(Input, Grab, ::testing::Values(8, 10));

// A new tray slides in from the right, under the settings button: a finger on an arriving
// piece picks it and never presses the button, as far right as a 3:4 screen shows (x = 4.8).
TEST_P(Grab, AFingerOnAPieceSlidingInPicksThatPiece) {
  Boot(GetParam());
  for (int kind : {0, 12, 13}) {
    // Samples the slide in steps of a tenth of a second, the first before the pieces have moved at
    // all.
    for (float slid = 0.0f; slid < 0.5f; slid += 0.1f) {
      for (int slot = 0; slot < 3; ++slot) {
        // A fresh tray for every finger: the press stops the piece's slide.
        for (size_t f = 0;; ++f) {
          manager().ResetBlock();
          app().Step();  // the pieces of the last round are gone
          for (int k = 0; k < 3; ++k) manager().blocks.push_back(manager().CreateBlock(kind, k, k));
          manager().BlocksIn();
          app().Run(slid);
          Block* target = InSlot(slot);
          const std::vector<engine::Vector3> fingers = FingersOn(target);
          // The number of fingers, the squares plus four corners, is known only once the tray
          // exists, so the loop ends here and not in its header.
          if (f >= fingers.size()) break;
          const engine::Vector3 finger = fingers[f];
          // No player can touch beyond the edge of the widest screen; the other fingers on the
          // same piece are still tried.
          if (finger.x > kWidestScreenHalfWidth) continue;
          Touch(finger, engine::TouchPhase::Began);
          EXPECT_EQ(manager().blockTouched.get(), target)
              << "kind " << kind << " in slot " << slot << " at " << finger.x << ", " << finger.y;
          Touch(finger, engine::TouchPhase::Ended);
          app().Run(0.15f);
        }
      }
    }
  }
  EXPECT_TRUE(std::find(panelCalls.begin(), panelCalls.end(), "gamePlayUI.SettingClick") == panelCalls.end());
}

TEST_F(PlayScene, TheSettingsButtonOpensTheSettingsAndIgnoresTapsWhileItPulses) {
  Boot(8);
  engine::GameObject* button = engine::World::Current().FindWithTag("ButtonSetting");
  ASSERT_NE(button, nullptr);
  const engine::Vector3 at = button->transform()->position();
  const engine::Vector3 corner = at + engine::Vector3(0.5f, -0.5f, 0);

  Tap(at);
  EXPECT_EQ(std::count(panelCalls.begin(), panelCalls.end(), "gamePlayUI.SettingClick"), 1);
  EXPECT_TRUE(Played("btn"));
  EXPECT_NE(button->transform()->localScale().y, 1.0f);
  // This tap counts for nothing because the button is still pulsing. The same point works after
  // the pulse, which shows that the tap was ignored and did not simply miss.
  Tap(corner);
  EXPECT_EQ(std::count(panelCalls.begin(), panelCalls.end(), "gamePlayUI.SettingClick"), 1);

  app().Run(0.5f);
  EXPECT_FLOAT_EQ(button->transform()->localScale().y, 1.0f);
  Tap(corner);
  EXPECT_EQ(std::count(panelCalls.begin(), panelCalls.end(), "gamePlayUI.SettingClick"), 2);
  EXPECT_FALSE(manager().isBlockTouched);
}

TEST_F(PlayScene, ATouchThatBeginsWhileAPanelIsOpenPicksNothing) {
  Boot(8);
  Data::isPauseGame = true;
  Block* piece = InSlot(1);
  const engine::Vector3 at = piece->transform()->position();
  Touch(at, engine::TouchPhase::Began);
  // Time enough for a picked piece to rise and grow, so an unchanged height and scale mean that it
  // was left alone.
  app().Run(0.2f);
  EXPECT_FALSE(manager().isBlockTouched);
  EXPECT_FLOAT_EQ(piece->transform()->position().y, at.y);
  EXPECT_FLOAT_EQ(piece->transform()->localScale().x, Data::SCALE_BOT);
}

TEST_F(PlayScene, APieceHeldWhenAPanelOpensGoesBackToItsSlot) {
  Boot(8);
  Block* piece = InSlot(1);
  const engine::Vector3 at = piece->transform()->position();
  Touch(at, engine::TouchPhase::Began);
  for (int frame = 0; frame < 8; ++frame) Touch(at, engine::TouchPhase::Stationary);
  Touch({0, 0, 0}, engine::TouchPhase::Moved);
  EXPECT_GT(PoolsOfHints(), 0u);

  Data::isPauseGame = true;
  // The finger ends over free cells, where a drop would fill one. With the game paused the piece
  // has to go back instead, and its hints have to go with it.
  Touch({0.5f, 0, 0}, engine::TouchPhase::Moved);
  Touch({0.5f, 0, 0}, engine::TouchPhase::Ended);
  app().Run(0.2f);
  EXPECT_EQ(OccupiedCells(), 0);
  EXPECT_EQ(PoolsOfHints(), 0u);
  EXPECT_FLOAT_EQ(piece->transform()->position().x, Data::POS_BLOCK_BOT[1]);
  EXPECT_FLOAT_EQ(piece->transform()->localScale().x, Data::SCALE_BOT);
  EXPECT_FALSE(manager().isBlockTouched);
}

TEST_F(PlayScene, WhenTheTouchVanishesThePieceStaysWhereItWasDragged) {
  Boot(8);
  Block* piece = InSlot(0);
  const engine::Vector3 at = piece->transform()->position();
  Touch(at, engine::TouchPhase::Began);
  for (int frame = 0; frame < 8; ++frame) Touch(at, engine::TouchPhase::Stationary);
  Touch({0, -1, 0}, engine::TouchPhase::Moved);
  // No Ended phase arrives, so the piece is let go without a drop: no cell fills, no move_bad
  // sound plays, and it hangs kLiftAboveFinger above the finger's last height of -1.
  app().Run(0.5f);  // frames without any touch
  EXPECT_FALSE(manager().isBlockTouched);
  EXPECT_NEAR(piece->transform()->position().y, -1 + kLiftAboveFinger, 1e-4);
  EXPECT_FALSE(Played("move_bad"));
  EXPECT_EQ(OccupiedCells(), 0);
}

TEST_F(PlayScene, OnlyTheFirstFingerCounts) {
  Boot(8);
  Block* piece = InSlot(2);
  app().SetTouchAtWorld({0, 0, 0}, engine::TouchPhase::Began, 0);
  app().SetTouchAtWorld(piece->transform()->position(), engine::TouchPhase::Began, 1);
  app().Step();
  EXPECT_FALSE(manager().isBlockTouched);

  // First means first in the frame's list, not finger number 0: here number 1 is listed first and
  // picks the piece, while above, listed second, it picked nothing.
  app().SetTouchAtWorld(piece->transform()->position(), engine::TouchPhase::Began, 1);
  app().SetTouchAtWorld({0, 0, 0}, engine::TouchPhase::Began, 0);
  app().Step();
  EXPECT_EQ(manager().blockTouched.get(), piece);
}

struct BackKeyCase {
  int idPopup;
  const char* call;  // "" for nothing
};

class BackKey : public PlayScene, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(BackKey, TheBackKeyActsOnThePanelOnTop) {
  Boot(8);
  panelCalls.clear();
  // Only the code is set and no panel is opened, so the outcome rests on how the key handler reads
  // the code.
  Data::idPopup = GetParam().idPopup;
  PressKey(engine::KeyCode::Escape);
  if (std::string(GetParam().call).empty()) {
    EXPECT_TRUE(panelCalls.empty());
  } else {
    EXPECT_EQ(panelCalls, std::vector<std::string>{GetParam().call});
  }
  EXPECT_FALSE(Data::isGameOver);
}

// 0, -1 and 12 lead to the settings, so a code without a case of its own acts like no panel at
// all; 6, 8 and 9 swallow the key.
INSTANTIATE_TEST_SUITE_P(Input, BackKey,
                         ::testing::Values(BackKeyCase{0, "gamePlayUI.SettingClick"},
                                           BackKeyCase{-1, "gamePlayUI.SettingClick"},
                                           BackKeyCase{12, "gamePlayUI.SettingClick"},
                                           BackKeyCase{1, "setting.ResumeButton"},
                                           BackKeyCase{2, "gameOver.ReSetButton"},
                                           BackKeyCase{6, ""}, BackKeyCase{8, ""}, BackKeyCase{9, ""},
                                           BackKeyCase{10, "highScore.SetActive 0 0"}));
// Codes 3 to 5, the leaderboard panel, and 11, the tip panel, are part of the scene: their back
// key is a case of those panels' own tests.

TEST_F(PlayScene, DeveloperKeysAnswerOnlyWhenAskedForAndWriteOnlyIntoThePersistentFolder) {
  const std::vector<engine::KeyCode> keys = {engine::KeyCode::X, engine::KeyCode::P, engine::KeyCode::T};
  backend::TemporaryFolder data("vantor-flow-data");
  dataPath = data.path();
  const std::string step = PersistentPath() + "/help_start_3.json";

  // This scene gets the touch and the keys but not the flag; the next one has the flag but at
  // first no touch. Each attempt lacks one condition, which shows that the keys need both.
  Boot(8);
  panelCalls.clear();
  app().SetTouchAtWorld({0, 0, 0}, engine::TouchPhase::Began);
  for (engine::KeyCode key : keys) app().PressKey(key);
  app().Step();
  EXPECT_TRUE(panelCalls.empty()) << "a player's build has no developer keys";
  EXPECT_NE(Data::idPopup, 11);
  EXPECT_FALSE(std::filesystem::exists(step));

  developerKeys = true;
  Boot(8);
  panelCalls.clear();
  for (engine::KeyCode key : keys) PressKey(key);
  EXPECT_TRUE(panelCalls.empty()) << "only in frames with a touch";

  app().SetTouchAtWorld({0, 0, 0}, engine::TouchPhase::Began);
  for (engine::KeyCode key : keys) app().PressKey(key);
  app().Step();
  // One logged call from three keys: X asks for the game-over panel, while P shows in idPopup and
  // T in the step file.
  EXPECT_EQ(panelCalls, (std::vector<std::string>{"gameOver.SetActive 1 1"}));
  EXPECT_EQ(Data::idPopup, 11) << "P opens the tip panel";
  EXPECT_TRUE(std::filesystem::is_empty(data.path())) << "the program's data folder is never written";
  std::ifstream file(step);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::optional<GameData> written = GameData::Parse(text);
  ASSERT_TRUE(written) << "the current game, as a tutorial step";
  EXPECT_EQ(written->blocks.size(), 3u);
  EXPECT_EQ(written->countTimeLeft, 0);
}

TEST_F(PlayScene, TheStepKeyBeforeTheBoardExistsWritesAnEmptyStep) {
  developerKeys = true;
  // At 0.1 s the controller already answers keys but the table of cells is empty, so writing the
  // step must not index into it. The record is still valid, just without cells.
  Boot(8, TutorialDone, 0.1f);
  ASSERT_TRUE(cells().transformsCells.empty()) << "the cells are built later";
  app().SetTouchAtWorld({0, 0, 0}, engine::TouchPhase::Began);
  app().PressKey(engine::KeyCode::T);
  app().Step();
  std::ifstream file(PersistentPath() + "/help_start_3.json");
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::optional<GameData> written = GameData::Parse(text);
  ASSERT_TRUE(written);
  EXPECT_TRUE(written->cells.empty());
}

TEST_F(PlayScene, ASecondControllerRemovesItself) {
  Boot(8);
  Manager* first = Manager::instance;
  engine::GameObject* copy = engine::GameObject::Create("Manager copy");
  copy->AddComponent<Manager>();
  // The handle turns false once the object is destroyed, whereas the raw pointer copy would be
  // left dangling and could not be tested.
  engine::Ref<engine::GameObject> handle(copy);
  app().Step();
  EXPECT_EQ(Manager::instance, first);
  EXPECT_FALSE(handle);
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
}

}  // namespace
