/*
 * Pins down the order in which the engine calls a component's lifecycle methods, and when
 * destruction and scene loads take effect. Recorder components append "tag.Call" to one shared
 * journal; the tests act between frames or from inside a callback, step the world and compare the
 * list. Awake and OnEnable run at once, inside AddComponent or Instantiate. Destroy waits for the
 * end of a frame, and so does a LoadScene asked for from a callback, while a LoadScene called
 * directly by a test acts immediately.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/UI.h"

namespace {

// A global, because recorders are also made by scene and template builders that have no access to
// the fixture. Note writes through it unchecked, so it must point at a live list before a Recorder
// is added.
std::vector<std::string>* journal = nullptr;

// Writes every lifecycle call into the journal, tagged with its name.
class Recorder : public engine::Component {
 public:
  explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
  // A template's builder sets wiredValue and Awake copies it to seenInAwake, which shows whether
  // the wiring came first; -1 means Awake has not run.
  int wiredValue = 0;
  int seenInAwake = -1;
  void Awake() override { Note("Awake"); seenInAwake = wiredValue; }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

 private:
  void Note(const char* what) { journal->push_back(tag_ + "." + what); }
  std::string tag_;
};

class LifecycleTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The list belongs to the fixture object, which GoogleTest makes anew for each test, so the
    // journal must be pointed at it again here.
    journal = &entries;
  }
  std::vector<std::string> entries;
};

TEST_F(LifecycleTest, CallsArriveInOrderAcrossFrames) {
  auto* object = engine::GameObject::Create("a");
  object->AddComponent<Recorder>("a");
  // No frame has run yet: both calls come from within AddComponent.
  EXPECT_EQ(entries, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));

  StepFrames(2);
  // Start comes once, just before the first Update, and not again in the second frame.
  EXPECT_EQ(entries, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));

  entries.clear();
  // The inactive frame adds nothing to the journal, and waking up again brings OnEnable without a
  // second Awake or Start.
  object->SetActive(false);
  StepFrames(1);
  object->SetActive(true);
  world_->SetApplicationPaused(true);
  engine::GameObject::Destroy(object);
  StepFrames(1);
  // An object marked for destruction gets no further Update.
  EXPECT_EQ(entries,
            (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "a.Pause", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  auto* victim = engine::GameObject::Create("victim");
  auto* child = engine::GameObject::Create("child", victim->transform());
  child->AddComponent<Recorder>("child");
  // A Ref turns null once its object is gone, so it can be asked after the frame, when the raw
  // pointers dangle.
  engine::Ref<engine::GameObject> victimRef(victim), childRef(child);

  // A component that destroys the victim in its Update and checks it still exists afterwards.
  class Killer : public engine::Component {
   public:
    engine::GameObject* target = nullptr;
    bool aliveAfterDestroy = false;
    void Update() override {
      if (!target) return;
      engine::GameObject::Destroy(target);
      // Reads the state straight after Destroy, within the same Update: the object is marked but
      // must still be there for code that runs later in the frame.
      aliveAfterDestroy = engine::Ref<engine::GameObject>(target).get() != nullptr;
      // Cleared because the object is gone after this frame and the pointer must not be used in
      // the next one.
      target = nullptr;
    }
  };
  auto* killer = engine::GameObject::Create("killer")->AddComponent<Killer>();
  killer->target = victim;
  StepFrames(1);

  EXPECT_TRUE(killer->aliveAfterDestroy);
  EXPECT_FALSE(victimRef);
  EXPECT_FALSE(childRef) << "children go with their parent";
  EXPECT_EQ(entries.back(), "child.OnDestroy");
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
  class Spawner : public engine::Component {
   public:
    void Update() override {
      // Spawns once; otherwise the second frame would add another "late" object and its calls to
      // the journal.
      if (spawned) return;
      spawned = true;
      engine::GameObject::Create("late")->AddComponent<Recorder>("late");
    }
    bool spawned = false;
  };
  engine::GameObject::Create("spawner")->AddComponent<Spawner>();
  StepFrames(1);
  // Awake and OnEnable came from AddComponent in the middle of the spawner's Update, but the new
  // object does not join the frame that is already running.
  EXPECT_EQ(entries, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  StepFrames(1);
  EXPECT_EQ(entries, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.Update"}));
}

TEST_F(LifecycleTest, InactiveParentSilencesChildrenAndDisabledComponentsSkipUpdate) {
  auto* parent = engine::GameObject::Create("parent");
  auto* child = engine::GameObject::Create("child", parent->transform());
  auto* recorder = child->AddComponent<Recorder>("child");
  StepFrames(1);
  entries.clear();

  parent->SetActive(false);
  StepFrames(1);
  EXPECT_FALSE(child->activeInHierarchy());
  // The child itself was not switched off; it gets OnDisable because an ancestor became inactive,
  // and no Update follows.
  EXPECT_EQ(entries, (std::vector<std::string>{"child.OnDisable"}));

  parent->SetActive(true);
  // The enabled flag works apart from the object's active state: the parent's return has just
  // brought OnEnable, and this brings OnDisable although the object stays active.
  recorder->set_enabled(false);
  StepFrames(1);
  EXPECT_EQ(entries, (std::vector<std::string>{"child.OnDisable", "child.OnEnable", "child.OnDisable"}));
}

TEST_F(LifecycleTest, TemplatesAwakeAfterTheirBuilderHasWiredThem) {
  engine::World::RegisterTemplate("Wired", [] {
    auto* root = engine::GameObject::Create("builder-name");
    auto* recorder = root->AddComponent<Recorder>("wired");
    // Set after AddComponent, yet Awake must see it: while a template is being built, Awake is
    // held back until the builder returns.
    recorder->wiredValue = 42;
    engine::GameObject::Create("part", root->transform());
    return root;
  });
  auto* parent = engine::GameObject::Create("parent");
  parent->transform()->set_localPosition({5, 0, 0});
  auto* copy = engine::GameObject::Instantiate("Wired", parent->transform());

  ASSERT_NE(copy, nullptr);
  // The copy takes the name the template was registered under, not the one the builder gave its
  // root.
  EXPECT_EQ(copy->name(), "Wired");
  EXPECT_EQ(copy->GetComponent<Recorder>()->seenInAwake, 42);
  EXPECT_EQ(copy->transform()->childCount(), 1);
  // The root's local position is zero, so under a parent at (5, 0, 0) its world position is the
  // parent's.
  EXPECT_EQ(copy->transform()->position(), (engine::Vector3{5, 0, 0}));
  EXPECT_EQ(engine::GameObject::Instantiate("Unknown"), nullptr);
}

// Sampling a template builds it to look at and nothing more: its components never wake, even
// one the build left outside the template's own tree, and nothing of it stays.
TEST_F(LifecycleTest, SampledTemplatesGetNoCallsAndLeaveNothingBehind) {
  auto* scene = engine::GameObject::Create("scene")->AddComponent<Recorder>("scene");
  // Templates outlive the world: the builder finds the scene's object in the world it builds in.
  engine::World::RegisterTemplate("Sampled", [] {
    auto* root = engine::GameObject::Create("sampled");
    root->AddComponent<Recorder>("sampled");
    engine::GameObject* outside = engine::World::Current().Find("scene");
    // Hangs an object outside the template's own root, so cleaning up by destroying that root
    // alone would miss it. Without a "scene" object it becomes a root of its own.
    engine::GameObject::Create("stray", outside ? outside->transform() : nullptr)->AddComponent<Recorder>("stray");
    return root;
  });
  // Drops the scene recorder's own Awake and OnEnable, so any call from the sampled objects would
  // stand out.
  entries.clear();
  std::vector<std::string> seen;
  world_->SampleTemplates([&seen](const std::vector<engine::GameObject*>& made) {
    // Copies the names while the objects exist; nothing made for the sample remains after
    // SampleTemplates, so the pointers must not be kept.
    for (engine::GameObject* object : made) seen.push_back(object->name());
  });
  EXPECT_NE(std::find(seen.begin(), seen.end(), "sampled"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "stray"), seen.end());
  StepFrames(1);
  // The scene's own recorder goes on as usual with its first frame, and neither "sampled" nor
  // "stray" appears.
  EXPECT_EQ(entries, (std::vector<std::string>{"scene.Start", "scene.Update"}));
  EXPECT_EQ(scene->transform()->childCount(), 0);
  EXPECT_EQ(world_->Find("sampled"), nullptr);
  EXPECT_EQ(world_->Find("stray"), nullptr);
}

TEST_F(LifecycleTest, SceneLoadKeepsOnlyObjectsMarkedToSurvive) {
  int builds = 0;
  engine::World::RegisterScene("Next", [&builds] {
    ++builds;
    engine::GameObject::Create("scene-object")->AddComponent<Recorder>("scene");
  });
  auto* kept = engine::GameObject::Create("kept");
  engine::GameObject::Create("kept-child", kept->transform());
  // Marks the root alone; its child survives with it, as the checks below show.
  engine::GameObject::DontDestroyOnLoad(kept);
  engine::Ref<engine::GameObject> dropped(engine::GameObject::Create("dropped"));

  // Asked for during a frame: the load happens at that frame's end.
  class Loader : public engine::Component {
   public:
    void Update() override {
      // The flag lets the component ask just once, so builds counts the outcome of one request.
      if (!asked) engine::World::Current().LoadScene("Next");
      asked = true;
    }
    bool asked = false;
  };
  engine::GameObject::Create("loader")->AddComponent<Loader>();
  StepFrames(1);

  EXPECT_EQ(builds, 1);
  EXPECT_EQ(world_->activeScene(), "Next");
  EXPECT_FALSE(dropped);
  EXPECT_NE(world_->Find("kept"), nullptr);
  EXPECT_NE(world_->Find("kept-child"), nullptr);
  EXPECT_NE(world_->Find("scene-object"), nullptr);
  // The object that asked for the load is not marked to survive, so it goes with the old scene
  // after its Update has returned.
  EXPECT_EQ(world_->Find("loader"), nullptr);
}

// A component the game reaches through its static instance, as every singleton does.
class Unique : public engine::Component {
 public:
  // Static, so it outlives any one object or world; OnDestroy must empty it or it would dangle.
  static inline Unique* instance = nullptr;
  bool wired = false;
  void Awake() override {
    // False means another object holds the slot. ClaimInstance then has this component's whole
    // object destroyed at the frame's end, so Awake must stop before it sets anything up.
    if (!engine::ClaimInstance(instance, this)) return;
    wired = true;
  }
  // A rejected copy runs this too. Passing this lets the slot be emptied for its holder alone:
  // after "second" is destroyed, instance still points at kept.
  void OnDestroy() override { engine::ReleaseInstance(instance, this); }
};

TEST_F(LifecycleTest, TheFirstSingleInstanceWinsALaterOneRemovesItsObjectAndTheSlotFreesWithTheFirst) {
  // The first is kept across scenes, as the sound pool and the music are; each scene makes one.
  engine::World::RegisterScene("Again", [] { engine::GameObject::Create("scene-copy")->AddComponent<Unique>(); });
  auto* first = engine::GameObject::Create("first");
  engine::GameObject::DontDestroyOnLoad(first);
  Unique* kept = first->AddComponent<Unique>();
  engine::Ref<engine::GameObject> second(engine::GameObject::Create("second"));
  Unique* extra = second->AddComponent<Unique>();
  EXPECT_EQ(Unique::instance, kept);
  EXPECT_TRUE(kept->wired);
  EXPECT_FALSE(extra->wired) << "the later one stops in Awake";
  StepFrames(1);
  EXPECT_FALSE(second) << "its whole object is gone at the end of the frame";

  // Called between frames and outside any callback, so the scene is built at once. Its copy wakes,
  // finds the slot taken and is gone after the next frame.
  world_->LoadScene("Again");
  StepFrames(1);
  EXPECT_EQ(Unique::instance, kept);
  EXPECT_EQ(world_->Find("scene-copy"), nullptr);

  engine::GameObject::Destroy(first);
  // Destroying the holder empties the slot when its OnDestroy runs at the frame's end, and not
  // earlier at the Destroy call.
  StepFrames(1);
  EXPECT_EQ(Unique::instance, nullptr);
  world_->LoadScene("Again");
  StepFrames(1);
  ASSERT_NE(world_->Find("scene-copy"), nullptr) << "with the slot free, the next scene's copy takes it";
  EXPECT_EQ(Unique::instance, world_->Find("scene-copy")->GetComponent<Unique>());
}

}  // namespace

namespace {

// Runs an action from its OnDestroy; the action may destroy, load or create anything.
class OnDestroyAction : public engine::Component {
 public:
  std::function<void()> action;
  void OnDestroy() override {
    // A component left without an action does nothing; calling an empty std::function would throw.
    if (action) action();
  }
};

TEST_F(LifecycleTest, ObjectsDestroyedFromOnDestroyGetTheirCallsAndLeaveTheirParent) {
  auto* parent = engine::GameObject::Create("parent");
  auto* other = engine::GameObject::Create("other", parent->transform());
  other->AddComponent<Recorder>("other");
  auto* kept = engine::GameObject::Create("kept");
  kept->AddComponent<Recorder>("kept");
  engine::GameObject::DontDestroyOnLoad(kept);
  auto* first = engine::GameObject::Create("first");
  // Captured by value: the pointers must still be valid when the action runs, long after this
  // statement.
  first->AddComponent<OnDestroyAction>()->action = [other, kept] {
    engine::GameObject::Destroy(other);
    engine::GameObject::Destroy(kept);
  };
  StepFrames(1);
  // The frame before this got Awake, OnEnable and Start out of the way, so the list below holds
  // just what the destruction brings.
  entries.clear();

  engine::GameObject::Destroy(first);
  StepFrames(1);
  // Both objects still get this frame's Update, because they are marked only when first's
  // OnDestroy runs at the end. They are then destroyed in that same pass, in the order asked for,
  // not a frame later.
  EXPECT_EQ(entries, (std::vector<std::string>{"other.Update", "kept.Update", "other.OnDisable", "other.OnDestroy",
                                               "kept.OnDisable", "kept.OnDestroy"}));
  EXPECT_EQ(parent->transform()->childCount(), 0);
  // A scene load walks the objects kept across scenes: the destroyed one must be off that list.
  engine::World::RegisterScene("Empty", [] {});
  world_->LoadScene("Empty");
  EXPECT_TRUE(world_->objects().empty());
}

TEST_F(LifecycleTest, ComponentDestroyedTwiceOrWithItsObjectIsFreedOnce) {
  auto* object = engine::GameObject::Create("object");
  auto* recorder = object->AddComponent<Recorder>("twice");
  auto* doomed = engine::GameObject::Create("doomed");
  auto* doomedPart = doomed->AddComponent<Recorder>("part");
  // Destroys a component of an object that goes in the same pass.
  doomed->AddComponent<OnDestroyAction>()->action = [doomedPart] { engine::GameObject::Destroy(doomedPart); };
  StepFrames(1);
  entries.clear();

  // Asked for twice on purpose: the component must get one OnDisable and one OnDestroy, and be
  // freed once.
  engine::GameObject::Destroy(recorder);
  engine::GameObject::Destroy(recorder);
  engine::GameObject::Destroy(doomed);
  StepFrames(1);
  // A marked component still gets its Update in that frame ("twice.Update"), while a marked object
  // is skipped: there is no "part.Update". The doomed object's action destroys its sibling
  // component during the pass, and that one too is reported once.
  EXPECT_EQ(entries, (std::vector<std::string>{"twice.Update", "twice.OnDisable", "twice.OnDestroy", "part.OnDisable",
                                               "part.OnDestroy"}));
  // The object outlives its component, which must be off its list.
  EXPECT_TRUE(object->components().empty());
}

TEST_F(LifecycleTest, SceneLoadAskedForFromOnDestroyWaitsForTheEndOfAFrame) {
  int nextBuilds = 0;
  engine::World::RegisterScene("First", [] {
    // Runs whenever "First" is unloaded or the world ends, so the same request is made at several
    // points of this test.
    engine::GameObject::Create("first-object")->AddComponent<OnDestroyAction>()->action = [] {
      engine::World::Current().LoadScene("Next");
    };
  });
  engine::World::RegisterScene("Next", [&nextBuilds] {
    ++nextBuilds;
    engine::GameObject::Create("next-object")->AddComponent<Recorder>("next");
  });
  world_->LoadScene("First");

  // Unloading "First" outside a frame runs the OnDestroy that asks for "Next".
  world_->LoadScene("First");
  // The reload went through: the request for "Next", made while the old "First" was closing, was
  // put aside and did not replace the load in progress.
  EXPECT_EQ(world_->activeScene(), "First");
  EXPECT_EQ(nextBuilds, 0);
  // The waiting request is carried out at this frame's end, which brings nextBuilds to 1.
  StepFrames(1);
  EXPECT_EQ(world_->activeScene(), "Next");
  EXPECT_EQ(nextBuilds, 1);
  EXPECT_NE(world_->Find("next-object"), nullptr);
  EXPECT_EQ(world_->Find("first-object"), nullptr);

  // Tearing the world down runs OnDestroy too; a load asked for then is not carried out.
  world_->LoadScene("First");
  // If the request were honoured here, nextBuilds would reach 2 and a new "next.Awake" would
  // follow the last "next.OnDestroy" in the journal.
  engine::World::DestroyCurrent();
  EXPECT_EQ(nextBuilds, 1);
  EXPECT_EQ(entries.back(), "next.OnDestroy");
}

}  // namespace

namespace {

// Asks for a scene load from its Awake, as a boot screen that moves straight on would.
class LoadInAwake : public engine::Component {
 public:
  void Awake() override { engine::World::Current().LoadScene("Next"); }
};

// Covers a scene build and a template. In both, a component asks for "Next" from Awake before the
// rest is ready, and loading at once would pull the new objects away while they are still in use.
TEST_F(LifecycleTest, SceneLoadAskedForWhileAwakeningWaitsUntilTheBuildIsDone) {
  engine::World::RegisterScene("Boot", [] {
    // Its Awake runs inside this AddComponent, so the request comes before boot-part is made. The
    // builder must still finish, and boot-part must wake normally in "Boot".
    engine::GameObject::Create("boot")->AddComponent<LoadInAwake>();
    engine::GameObject::Create("boot-part")->AddComponent<Recorder>("boot-part");
  });
  engine::World::RegisterTemplate("Booter", [] {
    auto* root = engine::GameObject::Create("booter");
    // First on the root, so the load is asked for before the recorder beside it has woken; the
    // recorder must still get both calls.
    root->AddComponent<LoadInAwake>();
    root->AddComponent<Recorder>("booter-part");
    return root;
  });
  engine::World::RegisterScene("Next", [] { engine::GameObject::Create("next-object"); });

  world_->LoadScene("Boot");
  EXPECT_EQ(world_->activeScene(), "Boot");
  EXPECT_EQ(entries, (std::vector<std::string>{"boot-part.Awake", "boot-part.OnEnable"}));
  StepFrames(1);
  EXPECT_EQ(world_->activeScene(), "Next");
  EXPECT_EQ(world_->Find("boot"), nullptr);

  entries.clear();
  // Instantiate must return an object that still exists, though its Awake has just asked for a
  // load.
  ASSERT_NE(engine::GameObject::Instantiate("Booter"), nullptr);
  EXPECT_EQ(entries, (std::vector<std::string>{"booter-part.Awake", "booter-part.OnEnable"}));
  EXPECT_NE(world_->Find("next-object"), nullptr) << "the scene stays until a frame ends";
}

TEST_F(LifecycleTest, UnknownSceneLeavesTheCurrentOneStanding) {
  engine::World::RegisterScene("Here", [] { engine::GameObject::Create("here-object"); });
  world_->LoadScene("Here");
  // No builder is registered under this name. The load must find that out before it unloads
  // anything, or the world would be left empty.
  world_->LoadScene("Nowhere");
  EXPECT_EQ(world_->activeScene(), "Here");
  EXPECT_NE(world_->Find("here-object"), nullptr);
}

}  // namespace

namespace {

class LoadOnPause : public engine::Component {
 public:
  void OnApplicationPause(bool paused) override {
    // Resuming also comes through this method, with paused false, and must not ask for a load.
    if (paused) engine::World::Current().LoadScene("AfterPause");
  }
};

TEST_F(LifecycleTest, SceneLoadAskedForFromAPauseHandlerWaitsForTheFrameEnd) {
  engine::World::RegisterScene("AfterPause", [] { engine::GameObject::Create("after-pause"); });
  auto* object = engine::GameObject::Create("pauser");
  // Added before the recorder, so that the request is already waiting when the pause should reach
  // the second component.
  object->AddComponent<LoadOnPause>();
  object->AddComponent<Recorder>("pauser");
  // Sent between frames, yet it is a callback that asks for the load, so the load waits for the
  // next frame's end instead of acting at once.
  world_->SetApplicationPaused(true);
  EXPECT_EQ(entries.back(), "pauser.Pause") << "every handler hears the pause";
  StepFrames(1);
  EXPECT_EQ(world_->activeScene(), "AfterPause");
  EXPECT_EQ(world_->Find("pauser"), nullptr);
}

}  // namespace

namespace {

class LoadOnDisable : public engine::Component {
 public:
  // Switching an ancestor off also leads here, so the request can come while the engine is still
  // passing the change on to the other components.
  void OnDisable() override { engine::World::Current().LoadScene("Next"); }
};

TEST_F(LifecycleTest, SceneLoadAskedForFromAwakeOrOnDisableBetweenFramesWaitsForTheFrameEnd) {
  engine::World::RegisterScene("Next", [] { engine::GameObject::Create("next-object"); });
  // Made between frames (by boot code, say): its Awake asks for a scene at once.
  auto* booter = engine::GameObject::Create("booter");
  // A load carried out inside this call would destroy booter and return a pointer to a freed
  // component.
  auto* component = booter->AddComponent<LoadInAwake>();
  EXPECT_EQ(component->gameObject(), booter) << "the component just added still exists";
  auto* parent = engine::GameObject::Create("parent");
  engine::GameObject::Create("child", parent->transform())->AddComponent<LoadOnDisable>();
  parent->AddComponent<Recorder>("parent");
  // Reaches the child's LoadOnDisable and the parent's recorder in one go; acting on the load
  // partway would free objects that are still to be told.
  parent->SetActive(false);
  EXPECT_EQ(entries.back(), "parent.OnDisable") << "every component hears the change";
  EXPECT_EQ(world_->Find("booter"), booter);
  // Both requests name "Next", and this is the first frame to end since they were made.
  StepFrames(1);
  EXPECT_EQ(world_->activeScene(), "Next");
  EXPECT_NE(world_->Find("next-object"), nullptr);
}

}  // namespace

namespace {

// Teardown cannot work from a list drawn up once at the start, since an OnDestroy may add objects
// while it runs.
TEST_F(LifecycleTest, ObjectsMadeWhileTheWorldIsTornDownAreDestroyedWithIt) {
  auto* maker = engine::GameObject::Create("maker");
  maker->AddComponent<OnDestroyAction>()->action = [] {
    engine::GameObject::Create("late")->AddComponent<Recorder>("late");
  };
  engine::World::DestroyCurrent();
  // No frame runs during teardown, so the late object has no Start or Update, but its OnDisable
  // and OnDestroy must still come.
  EXPECT_EQ(entries, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.OnDisable", "late.OnDestroy"}));
}

TEST_F(LifecycleTest, AWorldStillCurrentWhenTheProgramExitsIsTornDownObjectsFirst) {
  // Runs the block in a child process, as std::exit would end the test program. exit runs the
  // destructors of static objects, and the world has to be torn down in that phase with its
  // components still usable. Only the child's stderr is compared with the pattern, so the action
  // writes there.
  EXPECT_EXIT(
      {
        auto* label = engine::GameObject::Create("label");
        label->AddComponent<engine::Text>();
        label->AddComponent<OnDestroyAction>()->action = [] {
          std::fputs("label destroyed\n", stderr);
          // Pushes the line out at once, so that it does not depend on what is flushed later in
          // the exit.
          std::fflush(stderr);
        };
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "label destroyed");
}

}  // namespace

namespace {

TEST_F(LifecycleTest, ChildrenAddedAfterTheirParentWasMarkedGoWithIt) {
  auto* parent = engine::GameObject::Create("parent");
  // This only marks the parent and what hangs under it now; the object is still there and can be
  // given children until the frame ends.
  engine::GameObject::Destroy(parent);
  // Later in the same frame something hangs a new object under it.
  auto* late = engine::GameObject::Create("late", parent->transform());
  late->AddComponent<Recorder>("late");
  engine::Ref<engine::GameObject> lateRef(late);
  // The pass has to look at the parent's children again at the frame's end; the ones known at the
  // Destroy call would leave "late" out.
  StepFrames(1);
  EXPECT_FALSE(lateRef) << "an orphan left behind would float where its parent was";
  EXPECT_EQ(entries.back(), "late.OnDestroy");

  // Even one made by the parent's own OnDestroy, after the round's list was drawn up.
  auto* pool = engine::GameObject::Create("pool");
  // The parent is already being destroyed when this adds a child to it, so the pass has to pick up
  // new children after OnDestroy has run as well.
  pool->AddComponent<OnDestroyAction>()->action = [pool] {
    engine::GameObject::Create("spawned", pool->transform())->AddComponent<Recorder>("spawned");
  };
  engine::GameObject::Destroy(pool);
  StepFrames(1);
  EXPECT_EQ(world_->Find("spawned"), nullptr);
  // Being last in the journal shows that the spawned object got its full set of calls and was not
  // merely dropped.
  EXPECT_EQ(entries.back(), "spawned.OnDestroy");
}

}  // namespace

namespace {

// The new object has no parent, so unlike a child of a destroyed object it can be caught only by
// the unloading of the scene itself.
TEST_F(LifecycleTest, ObjectsSpawnedWhileASceneUnloadsGoWithIt) {
  engine::World::RegisterScene("Spawning", [] {
    engine::GameObject::Create("spawner")->AddComponent<OnDestroyAction>()->action = [] {
      engine::GameObject::Create("spawned")->AddComponent<Recorder>("spawned");
    };
  });
  engine::World::RegisterScene("Next", [] { engine::GameObject::Create("next-object"); });
  world_->LoadScene("Spawning");
  // Unloading "Spawning" runs the spawner's OnDestroy. What that creates must go before "Next" is
  // built, or it would turn up in the new scene.
  world_->LoadScene("Next");
  EXPECT_EQ(world_->Find("spawned"), nullptr) << "it belonged to the scene that was closing";
  EXPECT_EQ(entries.back(), "spawned.OnDestroy");
  EXPECT_NE(world_->Find("next-object"), nullptr);
}

}  // namespace
