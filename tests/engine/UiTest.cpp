#include <initializer_list>
#include <string>

#include "WorldFixture.h"
#include "platform/engine/FrameStep.h"
#include "platform/engine/UI.h"

namespace {

using engine::TouchPhase;
using engine::Vector2;

// A 1080 x 1920 canvas on a 540 x 960 screen: half a pixel per canvas unit.
class UiTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    world_->SetScreenSize(540, 960);
    auto* canvasObject = engine::GameObject::Create("canvas");
    canvasObject->AddComponent<engine::Canvas>();
    canvas = canvasObject->transform();
  }

  engine::GameObject* Widget(const char* name, engine::Transform* parent, Vector2 anchor, Vector2 position,
                             Vector2 size) {
    auto* object = engine::GameObject::Create(name, parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    object->AddComponent<engine::Image>();
    return object;
  }

  void TouchFrame(TouchPhase phase, Vector2 screen) {
    world_->input().BeginFrame({{0, screen, phase}}, {});
    world_->Step(1 / 60.f);
  }

  // One frame of keyboard input as a backend gathers it: text typed and keys pressed, in the
  // order they came.
  static constexpr const char* kBackspace = "<Backspace>";
  static constexpr const char* kReturn = "<Return>";
  void KeysFrame(std::initializer_list<std::string> keys) {
    engine::FrameInput input;
    for (const std::string& key : keys) {
      if (key == kBackspace)
        input.PressKey(engine::KeyCode::Backspace);
      else if (key == kReturn)
        input.PressKey(engine::KeyCode::Return);
      else
        input.TypeText(key);
    }
    engine::StepFrame(*world_, input, 1 / 60.f);
  }

  engine::Transform* canvas = nullptr;
};

TEST_F(UiTest, AnchoredRectsLandWhereTheirAnchorsSay) {
  auto* topRight = Widget("corner", canvas, {1, 1}, {-100, -100}, {200, 100});
  auto* panel = Widget("panel", canvas, {0.5f, 0.5f}, {0, 0}, {600, 400});
  auto* child = Widget("child", panel->transform(), {0, 0}, {50, 50}, {100, 100});

  auto centreOf = [](engine::GameObject* o) {
    return o->GetComponent<engine::RectTransform>()->screenTransform().Apply({0, 0});
  };
  EXPECT_EQ(centreOf(topRight), (Vector2{540 - 50, 960 - 50}));
  EXPECT_EQ(centreOf(panel), (Vector2{270, 480}));
  // The child's anchor is the panel's bottom-left corner: (1080/2 - 300, 1920/2 - 200) in canvas units.
  EXPECT_EQ(centreOf(child), (Vector2{(240 + 50) / 2.0f, (760 + 50) / 2.0f}));

  panel->transform()->set_localScale({1.1f, 1.1f, 1});
  Vector2 scaledCorner = panel->GetComponent<engine::RectTransform>()->screenTransform().Apply({0.5f, 0.5f});
  EXPECT_NEAR(scaledCorner.x, 270 + 150 * 1.1f, 1e-3) << "a pulsing panel grows around its pivot";
}

TEST_F(UiTest, ButtonsClickOnlyWhenPressAndReleaseLandOnThem) {
  auto* object = Widget("button", canvas, {0.5f, 0.5f}, {0, 0}, {200, 100});
  auto* button = object->AddComponent<engine::Button>();
  int clicks = 0;
  button->AddListener([&] { ++clicks; });

  TouchFrame(TouchPhase::Began, {270, 480});
  TouchFrame(TouchPhase::Ended, {275, 482});
  EXPECT_EQ(clicks, 1);

  TouchFrame(TouchPhase::Began, {270, 480});
  TouchFrame(TouchPhase::Ended, {10, 10});
  EXPECT_EQ(clicks, 1) << "released elsewhere";

  button->interactable = false;
  TouchFrame(TouchPhase::Began, {270, 480});
  TouchFrame(TouchPhase::Ended, {270, 480});
  EXPECT_EQ(clicks, 1) << "not interactable";

  button->interactable = true;
  Widget("cover", canvas, {0.5f, 0.5f}, {0, 0}, {400, 400});  // drawn later, so on top
  TouchFrame(TouchPhase::Began, {270, 480});
  TouchFrame(TouchPhase::Ended, {270, 480});
  EXPECT_EQ(clicks, 1) << "a widget on top takes the touch";
}

TEST_F(UiTest, AWidgetScaledToNothingCatchesNoTouch) {
  auto* object = Widget("button", canvas, {0.5f, 0.5f}, {0, 0}, {200, 100});
  auto* button = object->AddComponent<engine::Button>();
  int clicks = 0;
  button->AddListener([&] { ++clicks; });
  object->transform()->set_localScale({0, 0, 0});  // e.g. before it scales in

  for (Vector2 at : {Vector2{270, 480}, Vector2{10, 10}, Vector2{530, 950}}) {
    EXPECT_EQ(engine::RaycastUI(at), nullptr) << at.x << ", " << at.y;
    TouchFrame(TouchPhase::Began, at);
    TouchFrame(TouchPhase::Ended, at);
  }
  EXPECT_EQ(clicks, 0);

  object->transform()->set_localScale({1, 1, 1});
  TouchFrame(TouchPhase::Began, {270, 480});
  TouchFrame(TouchPhase::Ended, {270, 480});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, TextInputTakesFocusOnATouchAndReceivesTypedText) {
  auto* object = Widget("input", canvas, {0.5f, 0.5f}, {0, 0}, {400, 100});
  auto* field = object->AddComponent<engine::InputField>();
  field->characterLimit = 5;
  std::string submitted;
  field->onEndEdit = [&](const std::string& text) { submitted = text; };

  KeysFrame({"ignored"});
  EXPECT_EQ(field->text, "") << "no focus yet";

  TouchFrame(TouchPhase::Began, {270, 480});
  KeysFrame({"Player1234"});
  EXPECT_EQ(field->text, "Playe");
  KeysFrame({kBackspace});
  KeysFrame({kReturn});
  EXPECT_EQ(submitted, "Play");
  EXPECT_FALSE(field->isFocused);

  // Typed text is UTF-8: the limit counts characters and a deletion removes a whole one.
  field->text.clear();
  field->characterLimit = 3;
  TouchFrame(TouchPhase::Began, {270, 480});
  KeysFrame({"Zo\u00eb\u20acx"});
  EXPECT_EQ(field->text, "Zo\u00eb");
  KeysFrame({kBackspace});
  EXPECT_EQ(field->text, "Zo");
}

// What a page needs to raise a phone's keyboard in time: which box a tap lands on before the
// frame has seen it, and which box has the focus (none once it is hidden with its dialog).
TEST_F(UiTest, TheBoxUnderATapAndTheFocusedBoxAreKnownAndAHiddenBoxHasNoFocus) {
  auto* dialog = Widget("dialog", canvas, {0.5f, 0.5f}, {0, 0}, {600, 300});
  auto* field = Widget("input", dialog->transform(), {0.5f, 0.5f}, {0, 0}, {400, 100})->AddComponent<engine::InputField>();
  EXPECT_EQ(engine::InputFieldAt({270, 480}), field);
  EXPECT_EQ(engine::InputFieldAt({20, 20}), nullptr);
  EXPECT_EQ(engine::FocusedInputField(), nullptr);

  TouchFrame(TouchPhase::Began, {270, 480});
  EXPECT_EQ(engine::FocusedInputField(), field);
  dialog->SetActive(false);
  EXPECT_EQ(engine::FocusedInputField(), nullptr) << "a hidden box still counts as focused";
  EXPECT_EQ(engine::InputFieldAt({270, 480}), nullptr) << "a tap finds a hidden box";
}

// A slow frame (a phone, a page stepping on a timer while idle) gathers several keys: every
// deletion counts, in its place among the characters typed.
TEST_F(UiTest, TextInputTakesEveryKeyOfAFrameInTheOrderTheyCame) {
  auto* field = Widget("input", canvas, {0.5f, 0.5f}, {0, 0}, {400, 100})->AddComponent<engine::InputField>();
  field->characterLimit = 4;
  TouchFrame(TouchPhase::Began, {270, 480});
  KeysFrame({"Pla", kBackspace, kBackspace, kBackspace, "Abe"});
  EXPECT_EQ(field->text, "Abe");
  KeysFrame({kBackspace, kBackspace, "x", kBackspace, "y"});
  EXPECT_EQ(field->text, "Ay");
  // A character refused at the limit leaves room again after a deletion.
  KeysFrame({"bcd", kBackspace, "e"});
  EXPECT_EQ(field->text, "Aybe");
}

}  // namespace
