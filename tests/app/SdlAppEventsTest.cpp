// What the desktop loop makes of SDL's events: mouse and finger positions in engine pixels
// (y up), the duplicates SDL makes of one input as the other dropped, the back key, and the
// app-pause moments delivered once each, closing included. Runs on the dummy video driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/common/TemporaryFolder.h"
#include "platform/backend/sdl/SdlApp.h"
#include "platform/engine/Input.h"

namespace {

// Everything the recorder notes, kept at namespace scope because the scene's factory builds the
// component and the tests hold no pointer to it.
struct Seen {
  std::vector<engine::Touch> touches;  // the first touch of every frame that had one
  int backPresses = 0;
  std::vector<bool> pauses;
};
Seen seen;

// Sits in the test scene and copies what the engine shows a component into `seen`. A frame without
// a touch adds nothing, so the size of `touches` counts the frames that had one, not the events
// pushed.
class InputRecorder : public engine::Component {
 public:
  void Update() override {
    if (engine::Input::touchCount() > 0) seen.touches.push_back(engine::Input::GetTouch(0));
    // Adds at most one per frame, so a test that counts presses needs a frame between them.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) ++seen.backPresses;
  }
  void OnApplicationPause(bool paused) override { seen.pauses.push_back(paused); }
};

constexpr int kWidth = 200, kHeight = 400;

class SdlAppEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both variables must be set before the app is built, because SDL reads them when it starts
    // its video and audio.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The recorder's notes outlive each test's app, so what an earlier test left is cleared here.
    seen = {};
    sdl::SdlAppOptions options;
    options.windowWidth = kWidth;
    options.windowHeight = kHeight;
    options.dataPath = VANTOR_DATA_DIR;
    options.persistentDataPath = folder_.path();
    options.fixedStep = true;
    app_.emplace(options);
    ASSERT_TRUE(app_->ok()) << app_->error();
    engine::World::RegisterScene("InputRecorder", [] { engine::GameObject::Create("recorder")->AddComponent<InputRecorder>(); });
    app_->world().LoadScene("InputRecorder");
  }
  void TearDown() override { app_.reset(); }

  // Queues a mouse event in window pixels, y down from the top; nothing reacts until the next
  // Frame(). Passing SDL_TOUCH_MOUSEID as `which` marks the event as SDL's copy of a finger.
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion = {};
      event.motion.type = type;
      event.motion.which = which;
      event.motion.x = x;
      event.motion.y = y;
      // The left button counts as held during every motion, so each one is a drag and not a hover.
      event.motion.state = SDL_BUTTON_LMASK;
    } else {
      event.button = {};
      event.button.type = type;
      event.button.which = which;
      event.button.button = SDL_BUTTON_LEFT;
      event.button.x = x;
      event.button.y = y;
    }
    SDL_PushEvent(&event);
  }
  // SDL gives finger positions as fractions of the window, 0 to 1 with y down, unlike the mouse's
  // pixels. The default device only has to differ from SDL_MOUSE_TOUCHID, which marks a copy of
  // the mouse.
  void Finger(Uint32 type, float x, float y, SDL_TouchID device = 3) {
    SDL_Event event{};
    event.tfinger.type = type;
    event.tfinger.touchId = device;
    event.tfinger.fingerId = 1;
    event.tfinger.x = x;
    event.tfinger.y = y;
    SDL_PushEvent(&event);
  }
  void Window(Uint8 what) {
    SDL_Event event{};
    event.window.type = SDL_WINDOWEVENT;
    event.window.event = what;
    SDL_PushEvent(&event);
  }
  // A nonzero `repeat` is how SDL marks the key-downs it sends while a key stays held.
  void Key(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event event{};
    event.key.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    SDL_PushEvent(&event);
  }
  // Handles the queued events and runs one frame; false means that the loop has ended.
  bool Frame() { return app_->RunFrame(); }

  backend::TemporaryFolder folder_{"vantor-events"};
  std::optional<sdl::SdlApp> app_;
};

TEST_F(SdlAppEvents, TheScreenIsTheWindowInPixels) {
  ASSERT_TRUE(Frame());
  EXPECT_EQ(app_->world().config().screenWidth, kWidth);
  EXPECT_EQ(app_->world().config().screenHeight, kHeight);
}

TEST_F(SdlAppEvents, MouseAndFingerArriveInEnginePixelsWithoutTheirDuplicates) {
  // y is flipped against the height of 400: 400 - 100 gives the 300 expected below.
  Mouse(SDL_MOUSEBUTTONDOWN, 50, 100);
  // Copies SDL makes of a finger as a mouse, and of the mouse as a finger, say nothing new.
  Mouse(SDL_MOUSEMOTION, 150, 350, SDL_TOUCH_MOUSEID);
  Finger(SDL_FINGERMOTION, 0.9f, 0.9f, SDL_MOUSE_TOUCHID);
  ASSERT_TRUE(Frame());
  Mouse(SDL_MOUSEMOTION, 60, 80);
  ASSERT_TRUE(Frame());
  Mouse(SDL_MOUSEBUTTONUP, 60, 80);
  ASSERT_TRUE(Frame());
  // 0.25 * 200 = 50 across and (1 - 0.75) * 400 = 100 up. The mouse copy pushed next would give
  // (10, 390) if it were taken.
  Finger(SDL_FINGERDOWN, 0.25f, 0.75f);
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);
  ASSERT_TRUE(Frame());
  Finger(SDL_FINGERUP, 0.5f, 0.5f);
  ASSERT_TRUE(Frame());
  // A frame with no input after the release: a touch that lingered would make a sixth entry.
  ASSERT_TRUE(Frame());

  struct Want {
    engine::TouchPhase phase;
    float x, y;
  };
  const std::vector<Want> want = {{engine::TouchPhase::Began, 50, 300}, {engine::TouchPhase::Moved, 60, 320},
                                  {engine::TouchPhase::Ended, 60, 320}, {engine::TouchPhase::Began, 50, 100},
                                  {engine::TouchPhase::Ended, 100, 200}};
  // Stops the test on a mismatch, since the loop below indexes `touches` by the size of `want`.
  ASSERT_EQ(seen.touches.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(seen.touches[i].phase, want[i].phase) << i;
    EXPECT_FLOAT_EQ(seen.touches[i].position.x, want[i].x) << i;
    EXPECT_FLOAT_EQ(seen.touches[i].position.y, want[i].y) << i;
  }
}

TEST_F(SdlAppEvents, EscapeAndAcBackAreTheBackKeyOncePerPress) {
  Key(SDLK_ESCAPE);
  ASSERT_TRUE(Frame());
  Key(SDLK_ESCAPE, 1);  // held down: no second press
  ASSERT_TRUE(Frame());
  Key(SDLK_AC_BACK);
  ASSERT_TRUE(Frame());
  // An ordinary key must not count, which leaves one press from Escape and one from AC_BACK.
  Key(SDLK_a);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(seen.backPresses, 2);
}

TEST_F(SdlAppEvents, PauseMomentsComeOnceAndClosingPausesBeforeTheEnd) {
  ASSERT_TRUE(Frame());
  // Two events for one departure reach the same frame and must give a single true; the pair for
  // the return gives a single false.
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  Window(SDL_WINDOWEVENT_MINIMIZED);
  ASSERT_TRUE(Frame());
  Window(SDL_WINDOWEVENT_RESTORED);
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(seen.pauses, (std::vector<bool>{true, false}));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(Frame());
  EXPECT_FALSE(Frame()) << "the loop stays ended";
  // Closing adds one more true, and the second call after the end adds none.
  EXPECT_EQ(seen.pauses, (std::vector<bool>{true, false, true}));
}

TEST_F(SdlAppEvents, ClosingAMinimisedWindowStillSavesThroughThePauseHandler) {
  // The world keeps running while minimised, so what was saved then may be out of date.
  ASSERT_TRUE(Frame());
  Window(SDL_WINDOWEVENT_MINIMIZED);
  ASSERT_TRUE(Frame());
  // A second minimised frame shows that the pause is not repeated every frame; the later true
  // comes from the close, with no resume between.
  ASSERT_TRUE(Frame());
  Window(SDL_WINDOWEVENT_CLOSE);
  EXPECT_FALSE(Frame());
  EXPECT_EQ(seen.pauses, (std::vector<bool>{true, true}));
}

TEST_F(SdlAppEvents, AFocusLossInTheMiddleOfADragCancelsIt) {
  Mouse(SDL_MOUSEBUTTONDOWN, 20, 20);
  ASSERT_TRUE(Frame());
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  ASSERT_TRUE(Frame());
  Mouse(SDL_MOUSEBUTTONUP, 30, 30);  // the release another window saw
  ASSERT_TRUE(Frame());
  // Began and Canceled only: the late release finds no touch to end, so it adds no entry.
  ASSERT_EQ(seen.touches.size(), 2u);
  EXPECT_EQ(seen.touches[1].phase, engine::TouchPhase::Canceled);
}

}  // namespace
