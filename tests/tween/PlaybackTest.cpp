/*
 * Follows single tweens frame by frame from start to end. Each test makes a tween, steps a number
 * of frames at 60 a second, and compares the written value with the one worked out for that
 * moment. Values in mid-flight are compared with a tolerance, but end values mostly exactly,
 * because a finished tween must land on its target and not just near it. Delays, loops, callbacks
 * and the different value types are covered in turn.
 */
#include <vector>

#include "TweenWorld.h"
#include "platform/engine/Rendering.h"

namespace {

using engine::Color;
using engine::Vector3;
using tween::Ease;
using tween::LoopType;

using PlaybackTest = TweenWorld;

TEST_F(PlaybackTest, MoveReachesItsEndOnTimeAndCompletesOnce) {
  auto* transform = MakeTransform();
  int completions = 0;
  tween::DOMove(transform, {4, -2, 1}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });

  StepFrames(30);
  EXPECT_NEAR(transform->position().x, 2, 1e-4);
  EXPECT_NEAR(transform->position().y, -1, 1e-4);
  // Frame 59 of 60: completion must not come early.
  StepFrames(29);
  EXPECT_EQ(completions, 0);
  StepFrames(1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(transform->position(), (Vector3{4, -2, 1})) << "the last frame lands exactly on the end";
  StepFrames(10);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(PlaybackTest, DefaultEaseIsOutQuad) {
  auto* transform = MakeTransform();
  tween::DOLocalMove(transform, {1, 0, 0}, 1.0f);
  StepFrames(30);
  // Halfway in time, the curve is at 1 - 0.5 * 0.5 = 0.75.
  EXPECT_NEAR(transform->localPosition().x, 0.75f, 1e-4);
}

TEST_F(PlaybackTest, StartIsCapturedWhenTheDelayEnds) {
  auto* transform = MakeTransform();
  tween::DOMoveX(transform, 10, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);

  StepFrames(15);
  // The object moves in the middle of the 30-frame delay. A start captured when the tween was made
  // would be 0 and would give 5 in the check below instead of 7.
  transform->set_position({4, 0, 0});
  StepFrames(14);
  EXPECT_EQ(transform->position().x, 4) << "nothing is written during the delay";
  // One frame ends the delay and 30 are half the duration: 4 + (10 - 4) / 2 = 7.
  StepFrames(1 + 30);
  EXPECT_NEAR(transform->position().x, 7, 1e-4) << "halfway from where the object was when the delay ended";
}

TEST_F(PlaybackTest, LoopsRestartOrTurnBack) {
  struct Checkpoint {
    int frame;
    float y;
  };
  struct Case {
    LoopType type;
    int loops;
    std::vector<Checkpoint> checkpoints;  // one loop is 15 frames; the last checkpoint is the end
  };
  // Six of 15 frames cover 0.4 of the way, which is 0.8 going out and 1.2 coming back. On the
  // boundary at frame 15 a restart already shows the start of its next loop, while a yoyo stands
  // at its far end.
  const Case cases[] = {
      // Two loops there and back end where they began.
      {LoopType::Yoyo, 2, {{6, 0.8f}, {15, 2.0f}, {21, 1.2f}, {30, 0.0f}}},
      {LoopType::Restart, 2, {{6, 0.8f}, {15, 0.0f}, {21, 0.8f}, {30, 2.0f}}},
      {LoopType::Yoyo, 3, {{21, 1.2f}, {36, 0.8f}, {45, 2.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.loops << (c.type == LoopType::Yoyo ? " yoyo" : " restart") << " loops");
    auto* transform = MakeTransform();
    int completions = 0;
    tween::DOLocalMoveY(transform, 2, 0.25f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
      ++completions;
    });
    int frame = 0;
    for (const Checkpoint& checkpoint : c.checkpoints) {
      EXPECT_EQ(completions, 0) << "before frame " << checkpoint.frame;
      // Checkpoints count frames from the start of the tween, so only the difference is stepped.
      StepFrames(checkpoint.frame - frame);
      frame = checkpoint.frame;
      EXPECT_NEAR(transform->localPosition().y, checkpoint.y, 1e-4) << "at frame " << frame;
    }
    EXPECT_EQ(completions, 1);
    // Even a yoyo that returns to its start must end on the exact value.
    EXPECT_EQ(transform->localPosition().y, c.checkpoints.back().y) << "the end is exact";
  }
}

TEST_F(PlaybackTest, EndlessLoopsKeepGoing) {
  auto* transform = MakeTransform();
  bool completed = false;
  auto handle = tween::DOLocalMoveY(transform, 1, 0.5f)
                    .SetEase(Ease::Linear)
                    .SetLoops(-1, LoopType::Yoyo)
                    .OnComplete([&] { completed = true; });
  StepFrames(600 + 15);  // 10.25 s: the middle of the 21st loop, which goes out
  EXPECT_NEAR(transform->localPosition().y, 0.5f, 1e-3);
  // 642 frames are 21.4 loops of 30 frames; coming back, 0.4 of the way down from 1 is 0.6.
  StepFrames(27);  // 10.7 s: the 22nd loop, coming back
  EXPECT_NEAR(transform->localPosition().y, 0.6f, 1e-3);
  EXPECT_TRUE(handle.IsActive());
  EXPECT_FALSE(completed);
}

TEST_F(PlaybackTest, AxisTweensOfOneObjectRunSideBySide) {
  auto* transform = MakeTransform();
  transform->set_position({0, 0, 5});
  tween::DOMoveX(transform, 3, 0.5f);
  tween::DOMoveY(transform, -1, 1.0f);
  StepFrames(60);
  // The x tween ends after half the time and keeps its 3 while y goes on. z stays at 5, so neither
  // tween writes the whole position.
  EXPECT_EQ(transform->position(), (Vector3{3, -1, 5}));
}

TEST_F(PlaybackTest, ColourTweensAndFadesKeepTheTint) {
  auto* object = engine::GameObject::Create("sprite");
  auto* renderer = object->AddComponent<engine::SpriteRenderer>();
  renderer->color = {1, 0, 0, 1};
  auto* label = object->AddComponent<engine::TextMesh>();
  label->color = {0, 1, 0, 0.5f};

  tween::DOFade(renderer, 0, 0.5f).SetEase(Ease::Linear);
  tween::DOColor(label, Color{0, 0, 1, 1}, 0.5f).SetEase(Ease::Linear);
  StepFrames(15);
  EXPECT_NEAR(renderer->color.a, 0.5f, 1e-4);
  EXPECT_NEAR(label->color.g, 0.5f, 1e-4);
  // The label began at alpha 0.5, and a colour tween moves the alpha too: halfway to 1 is 0.75.
  // The fade leaves red, green and blue alone.
  EXPECT_NEAR(label->color.a, 0.75f, 1e-4);
  StepFrames(15);
  EXPECT_EQ(renderer->color, (Color{1, 0, 0, 0})) << "a fade moves the alpha only";
  EXPECT_EQ(label->color, (Color{0, 0, 1, 1}));
}

TEST_F(PlaybackTest, IntegerValuesRoundToTheNearest) {
  int score = 0;
  std::vector<int> shown;
  tween::To([&] { return score; }, [&](int v) { score = v; shown.push_back(v); }, 10, 1.0f).SetEase(Ease::Linear);
  // A third of the way is 3.33, which rounds to 3.
  StepFrames(20);
  EXPECT_EQ(score, 3);
  StepFrames(20);
  EXPECT_EQ(score, 7) << "6.67 rounds up, not down";
  StepFrames(20);
  EXPECT_EQ(score, 10);
  // The setter is called even in frames whose rounded value has not changed: 60 calls for only a
  // handful of different numbers.
  EXPECT_EQ(shown.size(), 60u) << "the setter runs once a frame while the tween plays";
}

TEST_F(PlaybackTest, RotationsTurnStraightToTheirEndAngles) {
  auto* parent = MakeTransform("parent");
  parent->set_localEulerAngles({0, 0, 30});
  auto* child = engine::GameObject::Create("child", parent)->transform();
  auto* spinner = MakeTransform("spinner");

  // The target is a world angle. With the parent at 30 degrees, a world angle of 90 leaves 60 for
  // the child's local one.
  tween::DORotate(child, {0, 0, 90}, 0.5f);
  tween::DOLocalRotate(spinner, {0, 0, 360}, 1.0f).SetEase(Ease::Linear);
  StepFrames(30);
  EXPECT_NEAR(spinner->localEulerAngles().z, 180, 1e-3) << "360 is a full turn, not no turn";
  EXPECT_NEAR(child->eulerAngles().z, 90, 1e-4);
  EXPECT_NEAR(child->localEulerAngles().z, 60, 1e-4) << "world angles are set through the parent's";
}

TEST_F(PlaybackTest, UpdateCallbackRunsEveryPlayingFrameButNotDuringTheDelay) {
  auto* transform = MakeTransform();
  int updates = 0;
  tween::DOScale(transform, 2.0f, 0.5f).SetDelay(0.5f).OnUpdate([&] { ++updates; });
  StepFrames(29);
  EXPECT_EQ(updates, 0);
  // The first of these frames is the 30th, which ends the delay and already counts as an update;
  // the other 30 play the tween.
  StepFrames(31);
  EXPECT_EQ(updates, 31) << "the frame that ends the delay shows the start, then one update a frame";
  EXPECT_EQ(transform->localScale(), (Vector3{2, 2, 2}));
}

}  // namespace
