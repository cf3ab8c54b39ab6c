/*
 * Checks the engine's geometry in a live world: screen and world mapping, 2D ray casts against
 * boxes, the draw lists and float rounding. The tests build small scenes from game objects and
 * components, then call engine functions that take no world argument and work on the current one.
 * WorldTest must have created that world first; the rounding test needs none and uses plain TEST.
 */
#include <filesystem>
#include <fstream>
#include <optional>

#include "WorldFixture.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Rendering.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class SpatialTest : public WorldTest {
 protected:
  // The collider is centred on the position, so size {1, 1} at y = 2 spans 1.5 to 2.5. The layer
  // is an index, not a mask: pass 8 here and 1 << 8 to Raycast.
  engine::BoxCollider2D* Box(const char* name, Vector3 position, Vector2 size, int layer) {
    auto* object = engine::GameObject::Create(name);
    object->set_layer(layer);
    object->transform()->set_position(position);
    auto* box = object->AddComponent<engine::BoxCollider2D>();
    box->size = size;
    return box;
  }
};

TEST_F(SpatialTest, ScreenToWorldRoundTripsForEveryScreenShape) {
  auto* cameraObject = engine::GameObject::Create("camera");
  cameraObject->transform()->set_position({0.5f, 1.1f, -10});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographicSize = 6.4f;

  for (auto [w, h] : {std::pair{720, 1280}, {1080, 2340}, {768, 1024}, {451, 799}}) {
    world_->SetScreenSize(w, h);
    // Dividing by 2.0f keeps the half pixel of an odd width: 451 gives 225.5, where integer
    // division would give 225 and miss the centre.
    Vector3 centre = camera->ScreenToWorldPoint({w / 2.0f, h / 2.0f, 0});
    EXPECT_NEAR(centre.x, 0.5f, 1e-4);
    EXPECT_NEAR(centre.y, 1.1f, 1e-4);
    Vector3 top = camera->ScreenToWorldPoint({w / 2.0f, static_cast<float>(h), 0});
    EXPECT_NEAR(top.y, 1.1f + 6.4f, 1e-4) << "the orthographic size is half the visible height";
    // On 1080 x 2340 the half width is 6.4 * 1080 / 2340, about 2.95, so the left edge is near x =
    // -2.45 and the point at -2.94 is off screen. It must still come back unclamped.
    for (Vector3 world : {Vector3{-2.94f, -2.15f, 0}, Vector3{2.94f, 3.73f, 0}, Vector3{0, -4.04f, 0}}) {
      Vector3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world));
      EXPECT_NEAR(back.x, world.x, 1e-4);
      EXPECT_NEAR(back.y, world.y, 1e-4);
    }
  }
}

TEST_F(SpatialTest, RayMeetsTheFirstColliderOnMaskedLayersOnly) {
  auto* near = Box("near", {0, 2, 0}, {1, 1}, 8);
  auto* far = Box("far", {0, 4, 0}, {1, 1}, 8);
  // Nearer to the origin than the other two but on layer 3, so choosing the closest hit first and
  // applying the mask afterwards would fail.
  auto* other = Box("other-layer", {0, 1, 0}, {1, 1}, 3);
  (void)far;

  auto hit = engine::Physics2D::Raycast({0, 0}, {0, 1}, 10, 1 << 8);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, near);
  EXPECT_NEAR(hit.distance, 1.5f, 1e-5);

  EXPECT_EQ(engine::Physics2D::Raycast({0, 0}, {0, 1}, 10).collider, other) << "no mask: everything counts";
  EXPECT_FALSE(engine::Physics2D::Raycast({0, 0}, {0, 1}, 1.4f, 1 << 8)) << "the segment ends short of the box";
  EXPECT_FALSE(engine::Physics2D::Raycast({0, 0}, {1, 0}, 10, 1 << 8));
}

TEST_F(SpatialTest, OverlappingCollidersAndRaysStartingInside) {
  auto* wide = Box("wide", {0, 3, 0}, {4, 4}, 8);      // spans y 1..5
  auto* inner = Box("inner", {0, 3, 0}, {1, 1}, 8);    // spans y 2.5..3.5, inside wide
  (void)inner;
  EXPECT_EQ(engine::Physics2D::Raycast({0, 0}, {0, 1}, 10, 1 << 8).collider, wide);

  auto inside = engine::Physics2D::Raycast({0, 3}, {0, 1}, 0, 1 << 8);
  ASSERT_TRUE(inside) << "a zero-length ray inside a box meets it";
  EXPECT_EQ(inside.distance, 0);

  // Scaled and rotated parents move the box with them.
  auto* parent = engine::GameObject::Create("parent");
  parent->transform()->set_localScale({2, 2, 1});
  parent->transform()->set_localEulerAngles({0, 0, 90});
  auto* turned = Box("turned", {0, 0, 0}, {1, 0.5f}, 9);
  // Passing false keeps the local values, so the parent's scale and turn now act on the box. Its
  // local x axis points along world y, which makes the side of length 1 two units tall.
  turned->transform()->SetParent(parent->transform(), false);
  turned->transform()->set_localPosition({3, 0, 0});  // world (0, 6) after the turn and scale
  // Layer 9 keeps wide and inner out of this cast; they lie on the same ray from y = 1 on and
  // would be met first.
  auto hit = engine::Physics2D::Raycast({0, 0}, {0, 1}, 10, 1 << 9);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.distance, 5.0f, 1e-4) << "1 unit box scaled by 2 along world y: spans 5..7";

  wide->gameObject()->SetActive(false);
  EXPECT_NE(engine::Physics2D::Raycast({0, 0}, {0, 1}, 10, 1 << 8).collider, wide);
}

TEST_F(SpatialTest, DrawListIsBackToFrontByZThenCreation) {
  auto addSprite = [](const char* name, float z) {
    auto* object = engine::GameObject::Create(name);
    object->transform()->set_position({0, 0, z});
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->size = {1, 1};
    return renderer;
  };
  // Created out of depth order, so creation order alone cannot give the expected list. Larger z is
  // farther away and drawn first; the two at z = 0 keep the order they were made in.
  addSprite("middle-first", 0);
  addSprite("far", 5);
  addSprite("near", -4);
  addSprite("middle-second", 0);
  auto* hidden = addSprite("hidden", -9);
  hidden->color.a = 0;
  auto* inactive = addSprite("inactive", -9);
  inactive->gameObject()->SetActive(false);

  auto list = engine::BuildDrawList();
  std::vector<std::string> order;
  for (auto& command : list.commands) order.push_back(command.source->name());
  EXPECT_EQ(order, (std::vector<std::string>{"far", "middle-first", "middle-second", "near"}));
}

// Art is prepared ahead from this list: a pop-up hidden at scale 0 or faded out, a part of a
// hidden panel, what a template makes and art a component holds to swap in must all be in it
// at the size they will be drawn at, and taking the list must leave the world as it was.
TEST_F(SpatialTest, ShowableDrawListHoldsHiddenPartsAtTheirOwnSizeAndTemplateArt) {
  const engine::Sprite* ribbon = engine::Resources::DefineSprite("ribbon", {2, 1});
  // Templates outlive the world: the builder finds its art in the world it builds in.
  engine::World::RegisterTemplate("ShowableBurst", [] {
    auto* object = engine::GameObject::Create("burst");
    object->AddComponent<engine::SpriteRenderer>()->sprite = engine::Resources::DefineSprite("burst", {3, 3});
    return object;
  });
  // This must be the same pointer the builder gets for the name, because drawnSize below finds a
  // command by comparing sprite pointers.
  const engine::Sprite* burst = engine::Resources::DefineSprite("burst", {3, 3});
  auto* panel = engine::GameObject::Create("panel");
  panel->transform()->set_localScale({0, 0, 0});
  panel->SetActive(false);
  auto* pop = engine::GameObject::Create("pop", panel->transform());
  pop->transform()->set_localScale({2, 2, 1});
  auto* renderer = pop->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = ribbon;
  renderer->color.a = 0;
  std::filesystem::create_directories(folder_ / "data/sprites");
  std::ofstream(folder_ / "data/sprites/words.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="150" height="50"/>)";
  const engine::Sprite* words = engine::Resources::LoadSprite("words");
  ASSERT_NE(words, nullptr);
  const size_t objectsBefore = world_->objects().size();

  const engine::DrawList list = engine::BuildShowableDrawList();
  // Reads the size off the diagonal of the 2D transform, which is width and height only while
  // nothing is turned. Gives nullopt when no command uses the sprite, so assert before
  // dereferencing.
  auto drawnSize = [&list](const engine::Sprite* sprite) -> std::optional<Vector2> {
    for (const engine::DrawCommand& command : list.commands)
      if (command.sprite == sprite) return Vector2{command.transform.a, command.transform.d};
    return std::nullopt;
  };
  ASSERT_TRUE(drawnSize(ribbon)) << "a hidden, shrunk, transparent part is left out";
  EXPECT_EQ(*drawnSize(ribbon), (Vector2{4, 2})) << "its own scale of 2 on the art's 2 x 1, the panel's 0 counted as 1";
  ASSERT_TRUE(drawnSize(burst)) << "what a template draws is left out";
  EXPECT_EQ(*drawnSize(burst), (Vector2{3, 3}));
  ASSERT_TRUE(drawnSize(words)) << "art loaded by name and held by no renderer is left out";
  EXPECT_EQ(*drawnSize(words), (Vector2{1.5f, 0.5f})) << "at its own size";

  EXPECT_EQ(world_->objects().size(), objectsBefore) << "the sampled template stays in the world";
  EXPECT_EQ(panel->transform()->localScale(), (Vector3{0, 0, 0}));
  EXPECT_EQ(renderer->color.a, 0);
  EXPECT_TRUE(engine::BuildDrawList().commands.empty());
}

}  // namespace

namespace {

TEST_F(SpatialTest, CollapsedCollidersAndCollidersOnNoLayerAreNeverMet) {
  // A piece scaled to nothing (e.g. about to grow in) covers no point of the world.
  auto* collapsed = Box("collapsed", {3, 3, 0}, {1, 1}, 8);
  collapsed->transform()->set_localScale({0, 0, 1});
  auto* flat = Box("flat", {-3, 3, 0}, {1, 1}, 8);
  flat->transform()->set_localScale({1, 0, 1});
  auto* target = Box("target", {0, 5, 0}, {1, 1}, 8);

  auto hit = engine::Physics2D::Raycast({0, 0}, {0, 1}, 10, 1 << 8);
  // Both flattened boxes stand three units to the side of this ray, and a zero scale must not turn
  // into a hit there. The target's lower edge is at 5 - 0.5 = 4.5.
  EXPECT_EQ(hit.collider, target);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5);
  EXPECT_FALSE(engine::Physics2D::Raycast({3, 3}, {0, 0}, 0, 1 << 8));

  // A layer no mask bit can name is on no layer at all.
  for (int layer : {-1, 32, 40}) {
    // Shifting a 32-bit 1 by a negative count or by 32 or more is undefined, so these layers
    // cannot simply be turned into a mask bit. 40 is 8 modulo 32 and could pass for layer 8.
    target->gameObject()->set_layer(layer);
    EXPECT_FALSE(engine::Physics2D::Raycast({0, 0}, {0, 1}, 10)) << layer;
  }
}

}  // namespace

namespace {

// Ties go to the even neighbour, so 1.5 and 2.5 both give 2. Casting a float outside the int range
// is undefined in C++, so huge values and NaN need results fixed beforehand.
TEST(RoundToIntTest, HalvesGoToEvenAndWildValuesSaturate) {
  struct Case {
    float value;
    int expected;
  };
  for (Case c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{-0.5f, 0}, Case{-1.5f, -2}, Case{2.49f, 2},
                 Case{1e20f, std::numeric_limits<int>::max()}, Case{-1e20f, std::numeric_limits<int>::min()},
                 Case{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<int>::min()}})
    EXPECT_EQ(engine::RoundToInt(c.value), c.expected) << c.value;
}

}  // namespace
