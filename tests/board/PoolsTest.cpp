// The take and give-back rules of the effect, crack, game-over block and shadow pools.

#include "tests/board/BoardFixture.h"

namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Boots the small board before each test, which is what makes the pools' static instances
// available. A fatal failure in Boot ends the set-up there, so no test body runs against a
// half-built scene.
class PoolsTest : public BoardWorld {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Boot(8, false)); }
  PoolsCellShadown& shadows() const { return *PoolsCellShadown::instance; }
};

TEST_F(PoolsTest, EffectPoolMakesCopiesByNameAndDestroysThemWhenGivenBack) {
  EXPECT_EQ(Pools::instance->GetObjectForType("Sparkle"), nullptr) << "no template of that name";
  EXPECT_EQ(Pools::instance->GetObjectForType("suggest"), nullptr) << "names are case-sensitive";
  engine::GameObject* burst = Pools::instance->GetObjectForType("3");
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->name(), "3");
  EXPECT_EQ(burst->transform()->parent(), Pools::instance->transform());
  // This second copy is never given back, and it is the one object still live when the first has
  // been destroyed.
  EXPECT_NE(Pools::instance->GetObjectForType("3"), burst) << "nothing is reused";
  Pools::instance->PoolObject(burst, 0.7f);
  // Stops two frames short of the 0.7 second delay, so frame rounding cannot carry the check past
  // the deadline. The next wait then reaches it.
  Wait(0.7f - 2 * kFrame);
  EXPECT_FALSE(burst->isDestroyPending());
  Wait(2 * kFrame);
  EXPECT_EQ(Live("3").size(), 1u);

  engine::GameObject* marker = Pools::instance->GetObjectForType("Suggest");
  Pools::instance->PoolObject(marker, 0);
  EXPECT_TRUE(marker->isDestroyPending()) << "delay 0 acts at once";
}

// The pool ignores an object it did not make, with or without a delay. The wait of 0.5 seconds
// runs well past the 0.2 second delay, so a late destroy would be seen.
TEST_F(PoolsTest, EffectPoolLeavesForeignObjectsAlone) {
  engine::GameObject* stranger = engine::GameObject::Create("Stranger");
  Pools::instance->PoolObject(stranger, 0);
  Pools::instance->PoolObject(stranger, 0.2f);
  Wait(0.5f);
  EXPECT_EQ(Live("Stranger").size(), 1u);
}

// The first argument allows only idle overlays and yields null when there are none; the second
// parents the overlay under the pool. Idle overlays leave from the front of the list, so ten taken
// again match the ten first made, in order.
TEST_F(PoolsTest, CrackPoolHandsOutIdleOverlaysInTheOrderTheyWentIdle) {
  PoolCrack& pool = *PoolCrack::instance;
  EXPECT_EQ(pool.GetObjectForType(true, true), nullptr);
  EXPECT_THAT(pool.currentObjects, IsEmpty());
  // Two previews mark ten cells; one withdrawal sends all ten back.
  std::vector<engine::GameObject*> made;
  for (int k = 0; k < 10; ++k) made.push_back(pool.GetObjectForType(false, true));
  for (engine::GameObject* crack : made) {
    ASSERT_NE(crack, nullptr);
    EXPECT_EQ(crack->name(), "Crack");
    EXPECT_EQ(crack->transform()->parent(), pool.transform());
  }
  EXPECT_THAT(pool.currentObjects, ElementsAreArray(made));
  // With false, every overlay in use is deactivated and moved to the idle list in its current
  // order.
  pool.PoolObject(false);
  EXPECT_THAT(pool.currentObjects, IsEmpty());
  EXPECT_THAT(pool.pooledObjects, ElementsAreArray(made));
  for (engine::GameObject* crack : made) EXPECT_FALSE(crack->activeSelf());

  std::vector<engine::GameObject*> again;
  for (int k = 0; k < 10; ++k) again.push_back(pool.GetObjectForType(true, false));
  EXPECT_EQ(again, made);
  EXPECT_TRUE(again[0]->activeSelf());
  EXPECT_EQ(again[0]->transform()->parent(), nullptr) << "taken off the pool and not parented back";
  EXPECT_EQ(pool.GetObjectForType(true, true), nullptr);
}

// PoolObject has three forms: false parks the overlays in use, true destroys them, and no argument
// destroys the idle ones. Two are made and parked and one is taken again, which leaves one on each
// list to tell the forms apart.
TEST_F(PoolsTest, CrackPoolDestroysOverlaysInUseThenIdleOnes) {
  PoolCrack& pool = *PoolCrack::instance;
  pool.GetObjectForType(false, true);
  pool.GetObjectForType(false, true);
  pool.PoolObject(false);
  engine::GameObject* reused = pool.GetObjectForType(false, true);
  ASSERT_EQ(pool.pooledObjects.size(), 1u);
  pool.PoolObject(true);
  EXPECT_TRUE(reused->isDestroyPending());
  EXPECT_THAT(pool.currentObjects, IsEmpty());
  EXPECT_EQ(pool.pooledObjects.size(), 1u) << "idle overlays are not touched";
  pool.PoolObject();
  EXPECT_THAT(pool.pooledObjects, IsEmpty());
  // Destroyed objects are only marked until the frame ends, so one step must pass before they drop
  // out of the live list.
  Step(1);
  EXPECT_THAT(Live("Crack"), IsEmpty());
}

TEST_F(PoolsTest, CrackPoolIdlePurgeSparesOverlaysInUse) {
  PoolCrack& pool = *PoolCrack::instance;
  engine::GameObject* inUse = pool.GetObjectForType(false, true);
  pool.PoolObject();
  Step(1);
  EXPECT_EQ(Live("Crack"), std::vector<engine::GameObject*>{inUse});
  EXPECT_EQ(pool.currentObjects, std::vector<engine::GameObject*>{inUse});
}

// The pool must find its blocks through its own record, not through its children, because b has
// moved under another parent. That record may also hold a block that is already gone, as a is
// here, and the purge has to cope with it.
TEST_F(PoolsTest, BlockEndPoolRemovesEveryBlockItMade) {
  PoolsBlockEnd& pool = *PoolsBlockEnd::instance;
  engine::GameObject* a = pool.GetObjectForType();
  engine::GameObject* b = pool.GetObjectForType();
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->name(), "BlockEnd");
  EXPECT_EQ(a->transform()->parent(), pool.transform());
  // A block may be reparented under its cell, or destroyed with it, before the purge.
  engine::GameObject* holder = engine::GameObject::Create("Holder");
  b->transform()->SetParent(holder->transform());
  engine::GameObject::Destroy(a);
  Step(1);
  pool.PoolObject();
  Step(1);
  EXPECT_THAT(Live("BlockEnd"), IsEmpty());
  EXPECT_EQ(Live("Holder").size(), 1u);
}

// The arguments after the type are: only idle ones, parent under the pool, and list as a hint. A
// wrong type is refused before any of them takes effect, so the idle shadow stays put and no hint
// is recorded.
TEST_F(PoolsTest, ShadowPoolRefusesOtherTypesWithoutTakingAnything) {
  CellShadown* shadow = shadows().GetObjectForType("CellShadown", false, true, false);
  shadows().PoolObject(shadow, 0.0f);
  ASSERT_EQ(shadows().pooledObjects.size(), 1u);
  EXPECT_EQ(shadows().GetObjectForType("Crack", false, true, true), nullptr);
  EXPECT_EQ(shadows().pooledObjects.size(), 1u);
  EXPECT_THAT(shadows().pooledObjectsSuggest, IsEmpty());
  EXPECT_EQ(shadows().GetObjectForType("CellShadown", true, false, false), shadow);
  EXPECT_EQ(shadows().GetObjectForType("CellShadown", true, false, false), nullptr) << "only pooled, none left";
}

// The last argument of SetTranform decides the shadow's fate. With 0 it is parked at once,
// deactivated and back under the pool. With 3 it stays for about 0.3 seconds and is then destroyed
// without ever reaching the idle list.
TEST_F(PoolsTest, AShadowGivenBackAtOnceIsReusedOneGivenBackLaterIsDestroyed) {
  CellShadown* quick = shadows().GetObjectForType("CellShadown", false, true, false);
  CellShadown* slow = shadows().GetObjectForType("CellShadown", false, true, false);
  quick->SetTranform(1.0f, {0, 0, 0}, 0);
  slow->SetTranform(1.0f, {0, 0, 0}, 3);
  EXPECT_EQ(shadows().pooledObjects, std::vector<CellShadown*>{quick});
  EXPECT_FALSE(quick->gameObject()->activeSelf());
  EXPECT_EQ(quick->transform()->parent(), shadows().transform());
  EXPECT_EQ(shadows().GetObjectForType("CellShadown", false, true, false), quick);
  Wait(0.3f - 2 * kFrame);
  EXPECT_FALSE(slow->gameObject()->isDestroyPending());
  Wait(3 * kFrame);
  // The one left is the quick shadow, which was taken out again above and is in use.
  EXPECT_EQ(Live("CellShadown").size(), 1u);
  EXPECT_EQ(shadows().GetObjectForType("CellShadown", true, false, false), nullptr) << "never reused";
}

// Having a CellShadown component is not enough: an object the pool did not make is neither parked,
// deactivated nor destroyed, whichever flag is passed.
TEST_F(PoolsTest, ShadowPoolAcceptsOnlyItsOwnObjects) {
  engine::GameObject* other = engine::GameObject::Create("Impostor");
  auto* impostor = other->AddComponent<CellShadown>();
  shadows().PoolObject(impostor, false);
  shadows().PoolObject(impostor, true);
  EXPECT_THAT(shadows().pooledObjects, IsEmpty());
  EXPECT_FALSE(other->isDestroyPending());
  EXPECT_TRUE(other->activeSelf());
}

// Hints move to the idle list in the order they were requested, which later decides the order of
// reuse. Shadows taken without the hint flag are not on the hint list and stay active.
TEST_F(PoolsTest, ResetSuggestParksEveryHintForReuse) {
  CellShadown* a = shadows().GetObjectForType("CellShadown", false, true, true);
  CellShadown* b = shadows().GetObjectForType("CellShadown", false, true, true);
  CellShadown* plain = shadows().GetObjectForType("CellShadown", false, true, false);
  shadows().ResetSuggest();
  EXPECT_THAT(shadows().pooledObjectsSuggest, IsEmpty());
  EXPECT_EQ(shadows().pooledObjects, (std::vector<CellShadown*>{a, b}));
  EXPECT_TRUE(plain->gameObject()->activeSelf());
}

TEST_F(PoolsTest, ShadowPoolDropsEverythingOnFreezeAndOnlyIdleOnesAtGameOver) {
  CellShadown* loose = shadows().GetObjectForType("CellShadown", false, false, false);
  CellShadown* hint = shadows().GetObjectForType("CellShadown", false, true, true);
  CellShadown* idle = shadows().GetObjectForType("CellShadown", false, true, false);
  shadows().PoolObject(idle, 0.0f);
  // Without arguments the pool destroys the idle shadows and empties the hint list, but the hint
  // objects live on. The first hint is now on no list and remains only as a child of the pool.
  shadows().PoolObject();
  EXPECT_TRUE(idle->gameObject()->isDestroyPending());
  EXPECT_FALSE(hint->gameObject()->isDestroyPending());
  EXPECT_THAT(shadows().pooledObjectsSuggest, IsEmpty());

  CellShadown* hint2 = shadows().GetObjectForType("CellShadown", false, true, true);
  // This form goes by parent, so it also reaches the hint that no list holds any more. Only the
  // shadow requested without a parent escapes it.
  shadows().PoolObjectChild();
  EXPECT_TRUE(hint->gameObject()->isDestroyPending());
  EXPECT_TRUE(hint2->gameObject()->isDestroyPending());
  EXPECT_FALSE(loose->gameObject()->isDestroyPending()) << "not under the pool";
  EXPECT_THAT(shadows().pooledObjects, IsEmpty());
  EXPECT_THAT(shadows().pooledObjectsSuggest, IsEmpty());
}

// The shadow is destroyed while its delayed give-back is still pending. The wait runs past that
// delay, so the callback must notice that its object is gone and do nothing.
TEST_F(PoolsTest, ADelayedShadowDestroyedMeanwhileEndsSilently) {
  CellShadown* slow = shadows().GetObjectForType("CellShadown", false, true, false);
  slow->SetTranform(1.0f, {0, 0, 0}, 2);
  shadows().PoolObjectChild();
  Step(1);
  Wait(0.5f);
  EXPECT_THAT(Live("CellShadown"), IsEmpty());
}

}  // namespace
