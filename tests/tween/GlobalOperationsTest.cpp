/*
 * Exercises the operations that act on many tweens at once, and the handles that act on one. The
 * fixture starts five tweens on three objects and a counter; each test steps some frames, kills,
 * pauses or destroys something, and then compares the object values, the active count and the
 * journal of completions. Timing is in frames of a sixtieth of a second, so 10 frames leave every
 * tween unfinished and the mover still in its delay. A derived fixture adds destroyed objects to
 * the same set.
 */
#include <string>
#include <vector>

#include "TweenWorld.h"
#include "platform/engine/Rendering.h"

namespace {

using engine::Color;
using engine::Vector3;
using tween::Ease;
using tween::LoopType;

// A few objects with tweens of every kind on them, and a journal of the completions.
class GlobalOperationsTest : public TweenWorld {
 protected:
  // The order in which the tweens are made matters, because completing them all is expected to run
  // their callbacks in that order. By themselves they would end at 1.5, 1, 2 and 3 seconds, and
  // the spin never.
  void SetUp() override {
    TweenWorld::SetUp();
    mover = MakeTransform("mover");
    sprite = engine::GameObject::Create("sprite")->AddComponent<engine::SpriteRenderer>();
    spinner = MakeTransform("spinner");
    tween::DOMove(mover, {5, 5, 0}, 1.0f).SetDelay(0.5f).OnComplete([this] { done.push_back("move"); });
    tween::DOFade(sprite, 0, 1.0f).OnComplete([this] { done.push_back("fade"); });
    tween::To([this] { return counter; }, [this](int v) { counter = v; }, 100, 2.0f).OnComplete([this] {
      done.push_back("count");
    });
    tween::DelayedCall(3.0f, [this] { done.push_back("call"); });
    tween::DOLocalRotate(spinner, {0, 0, 360}, 2.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([this] {
      done.push_back("spin");
    });
  }

  engine::Transform* mover = nullptr;
  engine::SpriteRenderer* sprite = nullptr;
  engine::Transform* spinner = nullptr;
  int counter = 0;
  // Filled by the completion callbacks in the order they run; an absent name means that its tween
  // was stopped or is still going.
  std::vector<std::string> done;
};

TEST_F(GlobalOperationsTest, KillAllWithCompletionLandsEveryValueAndRunsCompletions) {
  StepFrames(10);
  // Taken just before the kill, since the endless spin has no final value to compare with.
  float spinAtKill = spinner->localEulerAngles().z;
  tween::KillAll(true);

  EXPECT_EQ(done, (std::vector<std::string>{"move", "fade", "count", "call"}))
      << "in the order they were made; an endless loop has no end to complete";
  EXPECT_EQ(mover->position(), (Vector3{5, 5, 0})) << "even one still in its delay";
  EXPECT_EQ(sprite->color.a, 0);
  EXPECT_EQ(counter, 100);
  EXPECT_EQ(spinner->localEulerAngles().z, spinAtKill) << "the endless loop stops where it is";
  EXPECT_EQ(tween::ActiveCount(), 0);
  // Five seconds outlast the longest finite tween, so anything still alive would have completed by
  // now.
  StepFrames(300);
  EXPECT_EQ(done.size(), 4u) << "nothing completes twice";
}

TEST_F(GlobalOperationsTest, KillAllWithoutCompletionStopsEverythingWhereItIs) {
  StepFrames(10);
  float alpha = sprite->color.a;
  tween::KillAll(false);
  StepFrames(300);
  EXPECT_TRUE(done.empty());
  // The mover was still in its half-second delay and had not been written to.
  EXPECT_EQ(mover->position(), (Vector3{0, 0, 0}));
  EXPECT_EQ(sprite->color.a, alpha);
  EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(GlobalOperationsTest, PauseAllStopsProgressUntilPlayAll) {
  StepFrames(10);
  float alpha = sprite->color.a;
  int count = counter;
  tween::PauseAll();
  auto* late = MakeTransform("late");
  tween::DOLocalMoveY(late, 1, 0.5f);  // made after the pause: it plays
  // Ten seconds would finish everything but the spin if the pause let any of it through.
  StepFrames(600);
  EXPECT_EQ(sprite->color.a, alpha);
  EXPECT_EQ(counter, count);
  EXPECT_TRUE(done.empty()) << "paused delays do not run out either";
  EXPECT_EQ(late->localPosition().y, 1);

  tween::PlayAll();
  // The fade has played 10 of its 60 frames. The move still needs 20 frames of delay and 60 of
  // motion, so only the fade can complete here.
  StepFrames(50);
  EXPECT_EQ(done, (std::vector<std::string>{"fade"})) << "the fade resumes with the 50 frames it had left";
  EXPECT_EQ(sprite->color.a, 0);
}

TEST_F(GlobalOperationsTest, KillByTargetEndsTheTweensOfAnObjectAndItsComponents) {
  auto* object = sprite->gameObject();
  auto* label = object->AddComponent<engine::TextMesh>();
  tween::DOScale(object->transform(), 3.0f, 1.0f).OnComplete([this] { done.push_back("scale"); });
  tween::DOColor(label, Color{1, 0, 0, 1}, 1.0f);
  tween::DelayedCall(1.0f, [this] { done.push_back("linked"); }).SetLink(object);
  // The last argument makes the label the owner of the call, while the call before it is tied to
  // the object by a link; killing by object must find both.
  tween::DelayedCall(1.0f, [this] { done.push_back("owned"); }, label);
  StepFrames(10);

  EXPECT_EQ(tween::Kill(object, true), 5) << "the fade, the scale, the colour and both calls";
  // Five tweens end but only four names appear, because the colour tween has no completion
  // callback.
  EXPECT_EQ(done, (std::vector<std::string>{"fade", "scale", "linked", "owned"}));
  EXPECT_EQ(object->transform()->localScale(), (Vector3{3, 3, 3}));
  EXPECT_EQ(label->color, (Color{1, 0, 0, 1}));

  // Without the second argument the tween is dropped where it stands, here still in its delay.
  EXPECT_EQ(tween::Kill(mover->gameObject()), 1);
  StepFrames(300);
  EXPECT_EQ(mover->position(), (Vector3{0, 0, 0}));
  EXPECT_EQ(counter, 100) << "tweens of other objects go on";
  EXPECT_EQ(tween::ActiveCount(), 1) << "only the endless spin is left";
}

// Destroys the mover, the sprite component (its object stays) and the keeper's sprite, which
// have tweens, a linked tween and an owned delayed call on them; true destruction comes at the
// end of the frame.
class DestroyedObjectsTest : public GlobalOperationsTest {
 protected:
  void SetUp() override {
    GlobalOperationsTest::SetUp();
    keeper = engine::GameObject::Create("keeper");
    auto* keeperSprite = keeper->AddComponent<engine::SpriteRenderer>();
    tween::DOFade(keeperSprite, 0, 1.0f).OnComplete([this] { done.push_back("keeper fade"); });
    tween::DOLocalMoveY(keeper->transform(), 1, 1.0f).SetLink(mover->gameObject()).OnComplete([this] {
      done.push_back("linked move");
    });
    tween::DelayedCall(0.5f, [this] { done.push_back("owned call"); }, sprite);
    // Forty frames are two thirds of a second: the half-second owned call has fired, and nothing
    // else has finished.
    StepFrames(40);
    engine::GameObject::Destroy(mover->gameObject());
    engine::GameObject::Destroy(sprite);
    engine::GameObject::Destroy(keeperSprite);
    // This frame carries out the destruction, but the tweens do not notice until the next one.
    // Both tests below start from that state.
    StepFrames(1);
    // Read after the last frame in which the linked move could still write, so any later change
    // would be an error.
    keeperY = keeper->transform()->localPosition().y;
  }

  engine::GameObject* keeper = nullptr;
  float keeperY = 0;
};

TEST_F(DestroyedObjectsTest, TheirTweensEndSilentlyInTheNextFrame) {
  EXPECT_EQ(tween::ActiveCount(), 8 - 1) << "the owned call had fired before";
  StepFrames(1);
  // Four tweens go at once: the move, the fade, the keeper's fade and the move linked to the
  // mover.
  EXPECT_EQ(tween::ActiveCount(), 3) << "the count, the call and the spin are left";
  StepFrames(300);
  EXPECT_EQ(done, (std::vector<std::string>{"owned call", "count", "call"}));
  EXPECT_EQ(keeper->transform()->localPosition().y, keeperY) << "linked to a destroyed object";
}

TEST_F(DestroyedObjectsTest, CompletingTheirTweensWritesNothing) {
  tween::KillAll(true);  // before any frame has noticed that the objects are gone
  EXPECT_EQ(done, (std::vector<std::string>{"owned call", "count", "call"}));
  EXPECT_EQ(keeper->transform()->localPosition().y, keeperY);
  EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(GlobalOperationsTest, CallbacksMayKillTweensAndMakeNewOnes) {
  auto* object = MakeTransform("object");
  int updates = 0;
  bool stoppedCompleted = false;
  tween::DOLocalMoveY(object, 1, 1.0f)
      .OnUpdate([&] {
        // Kills the tween that is running this very callback, along with the fixture's own; the
        // remaining seven frames must bring no further update.
        if (++updates == 3) tween::KillAll(false);
      })
      .OnComplete([&] { stoppedCompleted = true; });
  StepFrames(10);
  EXPECT_EQ(updates, 3);
  EXPECT_FALSE(stoppedCompleted);
  EXPECT_EQ(tween::ActiveCount(), 0);

  // A delayed call that completes everything, itself included; a completion it causes starts a
  // follow-up, which is new and so plays on instead of being completed at once.
  int selfCompletions = 0;
  // Declared outside the callbacks so that the test can still ask about the tween after the
  // completion that made it has returned.
  tween::TweenHandle followUp;
  tween::DOMoveX(object, 2, 1.0f).OnComplete([&] {
    done.push_back("other");
    followUp = tween::DOScale(object, 2.0f, 0.1f).OnComplete([this] { done.push_back("follow-up"); });
  });
  tween::DelayedCall(0.1f, [&] {
    ++selfCompletions;
    tween::KillAll(true);
  });
  // The call is due after 0.1 seconds, which is the sixth frame; the follow-up made in that frame
  // needs six more.
  StepFrames(6);
  // The call is completed by its own KillAll while running and must not be run a second time for
  // it.
  EXPECT_EQ(selfCompletions, 1);
  EXPECT_EQ(done, (std::vector<std::string>{"other"}));
  EXPECT_EQ(object->localPosition().x, 2);
  EXPECT_TRUE(followUp.IsActive());
  StepFrames(6);
  EXPECT_EQ(done, (std::vector<std::string>{"other", "follow-up"}));
  EXPECT_EQ(object->localScale(), (Vector3{2, 2, 2}));
}

TEST_F(GlobalOperationsTest, HandlesControlOneTweenAndOutliveIt) {
  auto* object = MakeTransform("object");
  auto handle = tween::DOMoveX(object, 1, 0.5f).SetEase(Ease::Linear);
  // Fifteen of 30 linear frames put x at one half, and the 30 paused frames below must leave it
  // there.
  StepFrames(15);
  handle.Pause();
  EXPECT_TRUE(handle.IsActive());
  EXPECT_FALSE(handle.IsPlaying());
  StepFrames(30);
  EXPECT_NEAR(object->position().x, 0.5f, 1e-4);
  handle.Play();
  EXPECT_TRUE(handle.IsPlaying());
  handle.Kill(true);
  EXPECT_EQ(object->position().x, 1);
  EXPECT_FALSE(handle.IsActive());
  handle.SetLoops(3).Kill(true);  // a handle of a finished tween does nothing
  tween::TweenHandle none;
  EXPECT_FALSE(none.IsActive());
}

}  // namespace

// An owner that is gone differs from no owner at all: the fixture's own call has no owner and
// runs, while these two must not.
TEST_F(GlobalOperationsTest, CallsAndValueTweensOfAnAlreadyDestroyedOwnerNeverRun) {
  auto* owner = engine::GameObject::Create("owner");
  engine::Ref<engine::Object> ownerRef(owner);
  engine::GameObject::Destroy(owner);
  StepFrames(1);
  // Confirms that the reference has gone empty; otherwise the tweens below would be made for a
  // living owner.
  ASSERT_FALSE(ownerRef);

  int calls = 0, value = 0;
  tween::DelayedCall(0.1f, [&] { ++calls; }, ownerRef);
  tween::To([&] { return value; }, [&](int v) { value = v; }, 10, 0.1f, ownerRef);
  StepFrames(30);
  // By now both would be long due; completing everything that is left must not run them either.
  tween::KillAll(true);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(value, 0);
}
