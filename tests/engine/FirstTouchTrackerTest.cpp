// The first touch as the game sees it, from mouse and finger events between frames.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/FirstTouchTracker.h"

namespace {

using engine::TouchPhase;
using engine::FirstTouchTracker;

// The ids only need to differ: the tracker follows one pointer at a time and tells them apart by
// id.
constexpr long kMouse = -1;
constexpr long kFinger = 7;

struct Expected {
  std::optional<TouchPhase> phase;  // nothing: no touch in that frame
  engine::Vector2 position;
};

// One row of the table: frames[i] sends the events before frame i and expected[i] is the touch
// that frame must show, so both lists need the same length.
struct TrackerCase {
  std::string name;
  // Events before each frame, one function per frame.
  std::vector<std::function<void(FirstTouchTracker&)>> frames;
  std::vector<Expected> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const TrackerCase& c, std::ostream* out) { *out << c.name; }

class FirstTouchTrackerCases : public ::testing::TestWithParam<TrackerCase> {};

TEST_P(FirstTouchTrackerCases, GivesOnePhasePerFrame) {
  const TrackerCase& c = GetParam();
  ASSERT_EQ(c.frames.size(), c.expected.size());
  // One tracker lives through the whole case, since a frame's phase depends on what earlier frames
  // left held or waiting.
  FirstTouchTracker tracker;
  for (size_t frame = 0; frame < c.frames.size(); ++frame) {
    c.frames[frame](tracker);
    // Called for frames without events too: that is how a held Began becomes Stationary and a
    // waiting Ended comes out.
    std::optional<engine::Touch> touch = tracker.NextFrame();
    const Expected& want = c.expected[frame];
    ASSERT_EQ(touch.has_value(), want.phase.has_value()) << "frame " << frame;
    // The ASSERT above has made sure that no touch was expected either, and an empty optional must
    // not be dereferenced.
    if (!touch) continue;
    EXPECT_EQ(touch->phase, *want.phase) << "frame " << frame;
    // The finger id is 0 whichever pointer made the touch, kMouse or kFinger.
    EXPECT_EQ(touch->fingerId, 0) << "frame " << frame;
    EXPECT_FLOAT_EQ(touch->position.x, want.position.x) << "frame " << frame;
    EXPECT_FLOAT_EQ(touch->position.y, want.position.y) << "frame " << frame;
  }
}

// Returns the event as a function to run later; the arguments are captured by value because they
// are gone by then.
auto Press(long pointer, float x, float y) {
  return [=](FirstTouchTracker& t) { t.Press(pointer, {x, y}); };
}
auto Move(long pointer, float x, float y) {
  return [=](FirstTouchTracker& t) { t.Move(pointer, {x, y}); };
}
auto Release(long pointer, float x, float y) {
  return [=](FirstTouchTracker& t) { t.Release(pointer, {x, y}); };
}
auto Nothing() {
  return [](FirstTouchTracker&) {};
}
template <class... F>
auto All(F... steps) {
  // The comma fold runs the steps from left to right, which cases such as press then release
  // within one frame rely on.
  return [=](FirstTouchTracker& t) { (steps(t), ...); };
}

// A frame gives at most one phase, so what does not fit waits. In
// TwoClicksInOneFrameKeepTheirOrder four events arrive before frame 0 and come out over frames 0
// to 3 as Began, Ended, Began, Ended; frame 4 is empty. Moves are merged instead: (12, 22) and
// (30, 40) before one frame give a single Moved at (30, 40). The last lambda names each test after
// its row, so row names must be unique and usable as test names.
INSTANTIATE_TEST_SUITE_P(
    Events, FirstTouchTrackerCases,
    ::testing::Values(
        TrackerCase{"PressHoldMoveRelease",
                    {Press(kMouse, 10, 20), Nothing(), Move(kMouse, 11, 21), All(Move(kMouse, 12, 22), Move(kMouse, 30, 40)),
                     Release(kMouse, 31, 41), Nothing()},
                    {{TouchPhase::Began, {10, 20}},
                     {TouchPhase::Stationary, {10, 20}},
                     {TouchPhase::Moved, {11, 21}},
                     {TouchPhase::Moved, {30, 40}},
                     {TouchPhase::Ended, {31, 41}},
                     {std::nullopt, {}}}},
        // A click faster than a frame still begins in one frame and ends in the next.
        TrackerCase{"ClickWithinOneFrame",
                    {All(Press(kMouse, 5, 5), Release(kMouse, 6, 6)), Nothing(), Nothing()},
                    {{TouchPhase::Began, {5, 5}}, {TouchPhase::Ended, {6, 6}}, {std::nullopt, {}}}},
        TrackerCase{"MoveInThePressFrameShowsNextFrame",
                    {All(Press(kMouse, 1, 1), Move(kMouse, 9, 9)), Nothing(), Nothing()},
                    {{TouchPhase::Began, {1, 1}}, {TouchPhase::Moved, {9, 9}}, {TouchPhase::Stationary, {9, 9}}}},
        TrackerCase{"HoverWithoutPressIsNoTouch",
                    {Move(kMouse, 3, 3), Release(kMouse, 3, 3)},
                    {{std::nullopt, {}}, {std::nullopt, {}}}},
        // While the mouse owns the touch a finger is ignored, and the other way round.
        TrackerCase{"SecondPointerIgnoredUntilTheFirstLetsGo",
                    {Press(kMouse, 1, 1), All(Press(kFinger, 50, 50), Move(kFinger, 60, 60)), Release(kFinger, 60, 60),
                     Release(kMouse, 2, 2), Press(kFinger, 70, 70)},
                    {{TouchPhase::Began, {1, 1}},
                     {TouchPhase::Stationary, {1, 1}},
                     {TouchPhase::Stationary, {1, 1}},
                     {TouchPhase::Ended, {2, 2}},
                     {TouchPhase::Began, {70, 70}}}},
        TrackerCase{"CancelEndsTheHeldTouchWhereItWas",
                    {Press(kFinger, 4, 4), All(Move(kFinger, 8, 8), [](FirstTouchTracker& t) { t.Cancel(); }),
                     Move(kFinger, 9, 9)},
                    {{TouchPhase::Began, {4, 4}}, {TouchPhase::Canceled, {8, 8}}, {std::nullopt, {}}}},
        TrackerCase{"TwoClicksInOneFrameKeepTheirOrder",
                    {All(Press(kMouse, 1, 1), Release(kMouse, 1, 1), Press(kMouse, 2, 2), Release(kMouse, 2, 2)),
                     Nothing(), Nothing(), Nothing(), Nothing()},
                    {{TouchPhase::Began, {1, 1}},
                     {TouchPhase::Ended, {1, 1}},
                     {TouchPhase::Began, {2, 2}},
                     {TouchPhase::Ended, {2, 2}},
                     {std::nullopt, {}}}}),
    [](const ::testing::TestParamInfo<TrackerCase>& info) { return info.param.name; });

}  // namespace
