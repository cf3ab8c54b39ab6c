/*
 * Checks sequences, which place tweens, intervals and callbacks on one timeline and play them as a
 * single tween. Each test builds a sequence over the fixture's two objects, steps the world, and
 * reads positions along with a journal that the callbacks fill. Frames are a sixtieth of a second,
 * so a place on the timeline turns directly into the frame expected in the journal. Looping, jumps
 * over many parts, destroyed objects and killing are covered after the plain timeline.
 */
#include <string>
#include <utility>
#include <vector>

#include "TweenWorld.h"
#include "platform/engine/Time.h"

namespace {

using engine::Vector3;
using tween::Ease;
using tween::LoopType;

// Sequences over two objects, with a journal of what completed and in which frame.
class SequenceTest : public TweenWorld {
 protected:
  void SetUp() override {
    TweenWorld::SetUp();
    a = MakeTransform("a");
    b = MakeTransform("b");
  }

  // The name is copied into the callback, while the frame number is read when the callback runs,
  // so the journal tells when something happened and not when it was set up.
  std::function<void()> Note(std::string what) {
    return [this, what] { journal.emplace_back(what, engine::Time::frameCount()); };
  }
  // Drops the frame numbers, for tests in which only the order counts.
  std::vector<std::string> Order() const {
    std::vector<std::string> names;
    for (const auto& entry : journal) names.push_back(entry.first);
    return names;
  }

  engine::Transform* a = nullptr;
  engine::Transform* b = nullptr;
  std::vector<std::pair<std::string, long>> journal;
};

TEST_F(SequenceTest, PartsPlayAtTheirPlaceOnTheTimeline) {
  tween::Sequence sequence;
  // In frames, the first move takes 0 to 30, the interval lasts until 45, where the callback sits,
  // and the second move takes 45 to 75. The insert goes to an absolute time, frames 15 to 30, and
  // does not push the appended parts.
  sequence.Append(tween::DOMoveX(a, 1, 0.5f).SetEase(Ease::Linear).OnComplete(Note("first move")))
      .AppendInterval(0.25f)
      .AppendCallback(Note("callback"))
      .Append(tween::DOMoveX(a, 3, 0.5f).SetEase(Ease::Linear).OnComplete(Note("second move")))
      .Insert(0.25f, tween::DOScale(b, 2.0f, 0.25f).OnComplete(Note("inserted scale")));
  sequence.handle().OnComplete(Note("sequence"));

  EXPECT_EQ(tween::ActiveCount(), 1) << "the parts play only as part of the sequence";
  StepFrames(14);
  EXPECT_EQ(b->localScale(), Vector3::one()) << "the inserted part waits for its time";
  StepFrames(46);
  // Frame 60 is halfway through the second move: 1 + (3 - 1) / 2 = 2.
  EXPECT_NEAR(a->position().x, 2, 1e-4) << "the second move starts where the first one ended";
  StepFrames(30);

  // Two pairs share a frame. The first move comes before the inserted scale, and the last part
  // before the sequence that holds it.
  const std::vector<std::pair<std::string, long>> expected = {
      {"first move", 30}, {"inserted scale", 30}, {"callback", 45}, {"second move", 75}, {"sequence", 75}};
  EXPECT_EQ(journal, expected);
  EXPECT_EQ(a->position().x, 3);
  EXPECT_EQ(b->localScale(), (Vector3{2, 2, 2}));
}

TEST_F(SequenceTest, AJumpOverManyPartsFiresThemInTimelineOrder) {
  struct Case {
    const char* how;
    std::function<void(engine::World&)> finish;
  };
  const Case cases[] = {
      {"killed with completion", [](engine::World&) { tween::KillAll(true); }},
      {"one long frame", [](engine::World& world) { world.Step(5.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Both cases use the same objects and journal, so what the first one left must be cleared.
    journal.clear();
    a->set_position({});
    tween::Sequence sequence;
    sequence.Append(tween::DOMoveX(a, 1, 1.0f).OnComplete(Note("move")))
        .Insert(0.5f, tween::DOScale(b, 2.0f, 0.1f).OnComplete(Note("scale")))
        .Insert(0.2f, tween::DelayedCall(0.1f, Note("delayed call")))
        .AppendCallback(Note("callback"));
    sequence.handle().OnComplete(Note("sequence"));
    c.finish(*world_);
    // Ordered by when each part ends, not by when it was added: 0.3, 0.6 and 1 second, then the
    // callback at 1 second and finally the sequence.
    EXPECT_EQ(Order(), (std::vector<std::string>{"delayed call", "scale", "move", "callback", "sequence"}));
    EXPECT_EQ(a->position().x, 1);
  }
}

TEST_F(SequenceTest, PartsInsertedOutOfOrderStillFollowEachOther) {
  tween::Sequence sequence;
  // The part added first plays second. At frame 45 it is halfway from 1 to 3, which holds only if
  // its start is captured after the earlier part has landed.
  sequence.Insert(0.5f, tween::DOMoveX(a, 3, 0.5f).SetEase(Ease::Linear))
      .Insert(0, tween::DOMoveX(a, 1, 0.5f).SetEase(Ease::Linear));
  StepFrames(45);
  EXPECT_NEAR(a->position().x, 2, 1e-4) << "the later part starts where the earlier one landed";
}

TEST_F(SequenceTest, RestartLoopsReplayTheTimelineFromItsStart) {
  auto* c = MakeTransform("c");
  int calls = 0;
  tween::Sequence sequence;
  sequence.Append(tween::DOMoveX(a, 1, 0.5f).SetEase(Ease::Linear))
      .Append(tween::DOMoveX(c, 1, 0.25f))
      .AppendCallback([&] { ++calls; });
  sequence.handle().SetLoops(2, LoopType::Restart);

  // One loop is 45 frames, so frame 60 is 15 frames into the second: a is halfway along its move
  // again, and the part on c has not begun.
  StepFrames(60);  // a quarter of a second into the second loop
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(a->position().x, 0.5f, 1e-4);
  EXPECT_EQ(c->position().x, 0) << "a later part is back at its start, not left at its end";
  StepFrames(30);
  EXPECT_EQ(calls, 2) << "each loop fires the callback";
  EXPECT_EQ(a->position().x, 1);
  EXPECT_EQ(c->position().x, 1);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
  tween::Sequence sequence;
  sequence.Append(tween::DOMoveY(b, 1, 0.5f).SetEase(Ease::Linear)).AppendCallback(Note("callback"));
  sequence.handle().SetLoops(2, LoopType::Yoyo).OnComplete(Note("done"));
  // The callback sits at the turning point, frame 30. The way back starts from there and must not
  // fire it again.
  StepFrames(45);
  EXPECT_NEAR(b->position().y, 0.5f, 1e-4);
  StepFrames(15);
  EXPECT_EQ(b->position().y, 0) << "there and back ends where it began";
  EXPECT_EQ(Order(), (std::vector<std::string>{"callback", "done"})) << "callbacks fire going forward";
}

TEST_F(SequenceTest, APartsOwnDelayPushesItAlongTheTimeline) {
  tween::Sequence sequence;
  // The delay becomes part of the timeline: 15 frames of waiting and 30 of motion put the callback
  // at frame 45.
  sequence.Append(tween::DOMoveX(a, 1, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear)).AppendCallback(Note("after"));
  StepFrames(14);
  // Moved one frame before the delay runs out, so the captured start is -1, and halfway to 1 is 0.
  a->set_position({-1, 0, 0});
  StepFrames(16);
  EXPECT_NEAR(a->position().x, 0, 1e-4) << "captured when the sequence reached it";
  StepFrames(15);
  EXPECT_EQ(journal, (std::vector<std::pair<std::string, long>>{{"after", 45}}));
}

TEST_F(SequenceTest, APartOnADestroyedObjectIsSkippedAndTheRestPlays) {
  tween::Sequence sequence;
  sequence.Append(tween::DOMoveX(a, 1, 0.5f).OnComplete(Note("gone move")))
      .Append(tween::DOMoveX(b, 1, 0.5f).OnComplete(Note("kept move")));
  sequence.handle().OnComplete(Note("sequence"));
  StepFrames(10);
  engine::GameObject::Destroy(a->gameObject());
  StepFrames(60);
  // The destroyed part is dropped without its callback but does not end the sequence, which still
  // completes after its last part.
  EXPECT_EQ(Order(), (std::vector<std::string>{"kept move", "sequence"}));
  EXPECT_EQ(b->position().x, 1);
}

TEST_F(SequenceTest, KillingTheSequenceEndsItsParts) {
  tween::Sequence sequence;
  auto part = tween::DOMoveX(a, 1, 0.5f).OnComplete(Note("part"));
  sequence.Append(part).AppendCallback(Note("callback"));
  // The link is to an object that no part moves, so only the link can end the sequence.
  sequence.handle().SetLink(b->gameObject());
  StepFrames(10);
  // Killing a part through its own handle has no effect once the sequence owns it, not even with
  // completion asked for.
  part.Kill(true);
  EXPECT_TRUE(part.IsActive()) << "a part lives and ends with its sequence";
  engine::GameObject::Destroy(b->gameObject());
  // One frame to carry out the destruction and one for the sequence to notice it.
  StepFrames(2);
  EXPECT_FALSE(sequence.handle().IsActive()) << "the sequence's link is gone";
  EXPECT_FALSE(part.IsActive());
  float x = a->position().x;
  // Long enough for the whole timeline, which shows that the end was silent: no callback, and no
  // further write to a.
  StepFrames(60);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(a->position().x, x);
}

}  // namespace
