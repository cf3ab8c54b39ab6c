// The headless app is how scenario tests and the simulator drive the game: input scripted per
// frame, world points turned into the screen points a finger there would give, pause and
// resume, virtual time and screenshots served after the frame that asked for them.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/backend/headless/HeadlessApp.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"

namespace {

using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

// Writes down what the game would see each frame.
class InputProbe : public engine::Component {
 public:
  // One entry per Update, with or without a touch, so that indexes into `seen` count frames. When
  // `touches` is 0, `phase` is only a filler and both positions stay zero.
  struct Seen {
    long frame;
    int touches;
    TouchPhase phase;
    Vector2 screen;
    Vector3 world;
    bool escape;
  };
  std::vector<Seen> seen;
  std::vector<bool> pauses;

  void Update() override {
    Seen s{engine::Time::frameCount(), engine::Input::touchCount(), TouchPhase::Canceled, {}, {}, false};
    if (s.touches > 0) {
      engine::Touch touch = engine::Input::GetTouch(0);
      s.phase = touch.phase;
      s.screen = touch.position;
      // Goes back through the main camera, so a camera must exist before a touch is scripted.
      s.world = engine::Camera::main()->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
    }
    s.escape = engine::Input::GetKeyDown(engine::KeyCode::Escape);
    seen.push_back(s);
  }
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

// Builds a small world by hand: an orthographic camera away from the origin, so that a mapping
// which ignored its position would show, and a probe that records each frame. Tests script input,
// step the app and read the probe.
class HeadlessAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = std::make_unique<headless::HeadlessApp>();
    auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->orthographicSize = 4;  // 1280 / 8 = 160 px per unit
    camera->transform()->set_position({2, -1, -10});
    probe_ = engine::GameObject::Create("Probe")->AddComponent<InputProbe>();
    // This step runs the new objects once; clearing its entry afterwards makes index 0 the first
    // frame of the test itself.
    app_->Step();
    probe_->seen.clear();
  }
  void TearDown() override { app_.reset(); }

  std::unique_ptr<headless::HeadlessApp> app_;
  // Not owned here: it points at a component living in the app's world, so it is of no use once
  // `app_` is reset.
  InputProbe* probe_ = nullptr;
};

TEST_F(HeadlessAppTest, WorldTouchArrivesAtTheCameraScreenPointAndMapsBack) {
  struct Case {
    Vector3 world;
    Vector2 screen;
  };
  // The camera's position lands on the screen's centre, (360, 640). The second point is 1 unit
  // right and 2 up: 360 + 160 = 520 and 640 + 320 = 960. The third is 2.25 left and 3.5 down,
  // which gives x = 0, the very edge, and y = 80.
  for (const Case& c : {Case{{2, -1, 0}, {360, 640}}, Case{{3, 1, 0}, {520, 960}}, Case{{-0.25f, -4.5f, 0}, {0, 80}}}) {
    probe_->seen.clear();
    app_->SetTouchAtWorld(c.world, TouchPhase::Began);
    app_->Step();
    ASSERT_EQ(probe_->seen.size(), 1u);
    const auto& s = probe_->seen[0];
    EXPECT_NEAR(s.screen.x, c.screen.x, 1e-3);
    EXPECT_NEAR(s.screen.y, c.screen.y, 1e-3);
    EXPECT_NEAR(s.world.x, c.world.x, 1e-4);
    EXPECT_NEAR(s.world.y, c.world.y, 1e-4);
  }
}

TEST_F(HeadlessAppTest, InputBelongsToOneFrameAndPhasesArriveInOrder) {
  app_->SetTouch({10, 20}, TouchPhase::Began);
  app_->PressKey(engine::KeyCode::Escape);
  app_->Step();
  app_->SetTouch({10, 20}, TouchPhase::Stationary);
  app_->Step();
  app_->Step();  // nothing scripted: no touch, no key
  // Drag steps the app itself: one frame for Began, four for the moves and one for Ended, which
  // fill entries 3 to 8.
  app_->Drag({100, 100}, {200, 300}, 4);

  std::vector<TouchPhase> phases;
  // Canceled stands for a frame without a touch; no phase scripted here uses it.
  for (const auto& s : probe_->seen) phases.push_back(s.touches ? s.phase : TouchPhase::Canceled);
  using P = TouchPhase;
  EXPECT_EQ(phases, (std::vector<P>{P::Began, P::Stationary, P::Canceled, P::Began, P::Moved, P::Moved, P::Moved,
                                    P::Moved, P::Ended}));
  EXPECT_TRUE(probe_->seen[0].escape);
  EXPECT_FALSE(probe_->seen[1].escape);
  EXPECT_EQ(probe_->seen[2].touches, 0);
  // Entry 5 is the second of four moves: 100 + 100 * 2/4 = 150 and 100 + 200 * 2/4 = 200.
  EXPECT_NEAR(probe_->seen[5].screen.x, 150, 1e-3);  // half way through the drag
  EXPECT_NEAR(probe_->seen[5].screen.y, 200, 1e-3);
  EXPECT_EQ(probe_->seen[8].screen, (Vector2{200, 300}));
}

TEST_F(HeadlessAppTest, RunAdvancesWholeFramesOfVirtualTime) {
  double start = engine::Time::unscaledTime();
  long frames = engine::Time::frameCount();
  app_->Run(2.5f);
  // 2.5 seconds in 150 frames is 60 frames per virtual second.
  EXPECT_EQ(engine::Time::frameCount() - frames, 150);
  EXPECT_NEAR(engine::Time::unscaledTime() - start, 2.5, 1e-4);
}

TEST_F(HeadlessAppTest, PauseAndResumeReachTheComponents) {
  app_->SetApplicationPaused(true);
  app_->SetApplicationPaused(false);
  // No Step comes between the calls, so each one must reach the components before it returns.
  EXPECT_EQ(probe_->pauses, (std::vector<bool>{true, false}));
}

TEST_F(HeadlessAppTest, ScreenshotAskedForInAFrameIsWrittenAfterIt) {
  std::string path = engine::Application::temporaryCachePath() + "/shot.png";
  engine::ScreenCapture::CaptureScreenshot(path);
  // The request alone writes nothing; the file appears only with the step that follows.
  EXPECT_FALSE(std::filesystem::exists(path));
  app_->Step();
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_GT(std::filesystem::file_size(path), 0u);
}

TEST_F(HeadlessAppTest, FoldersAreFreshAndGoAwayWithTheApp) {
  // Both paths are copied while the app is alive, to be looked up on disk after it is gone.
  std::string data = engine::Application::persistentDataPath();
  std::string cache = engine::Application::temporaryCachePath();
  EXPECT_NE(data, cache);
  EXPECT_TRUE(std::filesystem::is_directory(data));
  EXPECT_EQ(engine::Application::dataPath(), headless::HeadlessApp::DefaultDataPath());
  // Ends the app early; the reset in TearDown then finds an empty pointer and does nothing.
  app_.reset();
  EXPECT_FALSE(std::filesystem::exists(data));
  EXPECT_FALSE(std::filesystem::exists(cache));
}

}  // namespace
