// Which named buttons a tap would reach: shown, interactable and not under another widget.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/presentation/NamedButton.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/UI.h"
#include "tests/engine/WorldFixture.h"

namespace {

class NamedButtonTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::GameObject* camera = engine::GameObject::Create("Camera");
    camera->transform()->set_position({0, 0, -10});
    camera->AddComponent<engine::Camera>();
    canvas_ = engine::GameObject::Create("Canvas");
    canvas_->AddComponent<engine::Canvas>();
  }

  // Later siblings draw over earlier ones, so the order of the calls decides what covers what. The
  // Image is what gives the widget a surface that can cover others.
  engine::GameObject* Widget(const char* name, engine::Transform* parent, engine::Vector2 at, engine::Vector2 size) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = at;
    rect->sizeDelta = size;
    object->AddComponent<engine::Image>();
    return object;
  }

  // The panel is just a string that goes into the reported name, as in "Panel/OK"; the parent
  // decides where the button really sits. All these buttons are 200 by 100.
  NamedButton* UiButton(const char* panel, const char* name, engine::Transform* parent, engine::Vector2 at) {
    engine::GameObject* object = Widget(name, parent, at, {200, 100});
    object->AddComponent<engine::Button>();
    auto* named = object->AddComponent<NamedButton>();
    named->panel = panel;
    named->button = name;
    return named;
  }

  // Keeps the order ReachableButtons gives, so the comparisons below check order as well as
  // content.
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const NamedButton* button : ReachableButtons()) names.push_back(button->name());
    return names;
  }

  engine::GameObject* canvas_ = nullptr;
};

// Three buttons share one panel, and two of them drop out for different reasons: Off is not
// interactable and Later is inactive. OK lies on top of its parent panel's image, which therefore
// must not count as covering it.
TEST_F(NamedButtonTest, OnlyShownInteractableUncoveredButtonsAreReachable) {
  engine::GameObject* panel = Widget("Panel", canvas_->transform(), {0, 0}, {600, 600});
  panel->AddComponent<NamedPanel>()->panel = "Panel";
  UiButton("Panel", "OK", panel->transform(), {0, 100});
  NamedButton* off = UiButton("Panel", "Off", panel->transform(), {0, -100});
  UiButton("Panel", "Later", panel->transform(), {0, 200})->gameObject()->SetActive(false);
  off->gameObject()->GetComponent<engine::Button>()->interactable = false;

  // A button in the world, answered by whoever handles touches there.
  engine::GameObject* world = engine::GameObject::Create("Gear");
  world->transform()->set_position({2, 4, 0});
  // The world button has no rectangle or Image; its collider is what gives it an area to touch.
  world->AddComponent<engine::BoxCollider2D>();
  auto* gear = world->AddComponent<NamedButton>();
  gear->panel = "GamePlay";
  gear->button = "Gear";
  StepFrames(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Panel/OK", "GamePlay/Gear"}));
  EXPECT_EQ(ShownPanels(), std::vector<std::string>{"Panel"});

  // A widget made later draws over the first button; a backdrop also over the world button.
  Widget("Cover", canvas_->transform(), {0, 100}, {250, 150});
  // Cover spans x -125 to 125 and y 25 to 175, hiding all of OK, which spans -100 to 100 and 50 to
  // 150. The world button lies outside it. No frame is stepped in between, so the new widget must
  // count at once.
  EXPECT_EQ(Names(), std::vector<std::string>{"GamePlay/Gear"});
  EXPECT_EQ(FindReachableButton("Panel/OK"), nullptr);
  Widget("Backdrop", canvas_->transform(), {0, 0}, {4000, 4000});
  EXPECT_EQ(Names(), std::vector<std::string>{});

  panel->SetActive(false);
  EXPECT_EQ(ShownPanels(), std::vector<std::string>{});
}

TEST_F(NamedButtonTest, AClickOnAUiButtonCountsAsHandled) {
  NamedButton* button = UiButton("Panel", "OK", canvas_->transform(), {0, 0});
  StepFrames(1);
  // The centre is optional and is dereferenced unchecked, so the button must be on screen; the
  // frame before this lets the layout settle.
  const engine::Vector2 centre = *button->ScreenCentre();
  // A click takes two frames: the same touch, id 0, begins in one and ends at the same point in
  // the next. The count must then be exactly one, not one per phase.
  world_->input().BeginFrame({engine::Touch{0, centre, engine::TouchPhase::Began}}, {});
  world_->Step(1 / 60.f);
  world_->input().BeginFrame({engine::Touch{0, centre, engine::TouchPhase::Ended}}, {});
  world_->Step(1 / 60.f);
  EXPECT_EQ(button->handledCount(), 1);
}

}  // namespace
