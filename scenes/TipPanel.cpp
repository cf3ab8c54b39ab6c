#include "scenes/TipPanel.h"

#include "game/flow/TipController.h"
#include "game/presentation/NamedButton.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UI.h"

namespace {

// Canvas units: the panel is laid out for a 720-wide portrait screen and keeps that width.
constexpr engine::Vector2 kReferenceResolution{720, 1280};
// Centred on the board, which rests above the middle of the screen.
constexpr engine::Vector2 kPanelPosition{0, 80};
constexpr engine::Vector2 kPanelSize{600, 700};
constexpr engine::Vector2 kIconPosition{0, 150};
constexpr engine::Vector2 kTextPosition{0, -85};
constexpr engine::Vector2 kClosePosition{0, -250};
constexpr engine::Vector2 kCloseSize{300, 110};
// The pill's label sits above its lip.
constexpr engine::Vector2 kCloseLabelOffset{0, 7};
constexpr engine::Color kBackdrop{0, 0, 0, 0.65f};
constexpr engine::Color kLabelColour{1, 1, 1, 1};

engine::RectTransform* Widget(const char* name, engine::Transform* parent, engine::Vector2 position,
                              engine::Vector2 size) {
  engine::GameObject* object = engine::GameObject::Create(name, parent);
  auto* rect = object->AddComponent<engine::RectTransform>();
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  return rect;
}

engine::Image* Picture(const char* name, engine::Transform* parent, engine::Vector2 position, const char* sprite) {
  const engine::Sprite* art = engine::Resources::LoadSprite(sprite);
  const engine::Vector2 size = art != nullptr ? art->size * 100 : engine::Vector2{100, 100};
  auto* image = Widget(name, parent, position, size)->gameObject()->AddComponent<engine::Image>();
  image->sprite = art;
  image->raycastTarget = false;
  return image;
}

void AddCloseButton(TipController* tip, engine::Transform* frame) {
  engine::RectTransform* rect = Widget("Close", frame, kClosePosition, kCloseSize);
  auto* image = rect->gameObject()->AddComponent<engine::Image>();
  image->sprite = engine::Resources::LoadSprite("button_green");
  auto* button = rect->gameObject()->AddComponent<engine::Button>();
  engine::Ref<TipController> owner(tip);
  button->AddListener([owner] {
    if (owner) owner->SetActive(false);
  });
  auto* named = rect->gameObject()->AddComponent<NamedButton>();
  named->panel = "TipController";
  named->button = "Close";

  auto* label = Widget("Label", rect->transform(), kCloseLabelOffset, kCloseSize)->gameObject()->AddComponent<engine::Text>();
  label->text = "Got it!";
  label->font = "title";
  label->fontSize = 46;
  label->color = kLabelColour;
  label->raycastTarget = false;
}

}  // namespace

TipController* CreateTipPanel() {
  engine::GameObject* root = engine::GameObject::Create("TipController");
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->referenceResolution = kReferenceResolution;
  canvas->matchWidthOrHeight = 0;
  auto* tip = root->AddComponent<TipController>();

  engine::RectTransform* backdrop = Widget("Black", root->transform(), {0, 0}, {0, 0});
  backdrop->anchorMin = {0, 0};
  backdrop->anchorMax = {1, 1};
  tip->blackImage = backdrop->gameObject()->AddComponent<engine::Image>();
  tip->blackImage->color = kBackdrop;
  tip->blackImage->set_enabled(false);

  engine::RectTransform* frame = Widget("Frame", root->transform(), kPanelPosition, kPanelSize);
  auto* panel = frame->gameObject()->AddComponent<engine::Image>();
  panel->sprite = engine::Resources::LoadSprite("panel");
  frame->gameObject()->AddComponent<NamedPanel>()->panel = "TipController";
  tip->frame = frame->gameObject();

  tip->icon = Picture("Icon", frame->transform(), kIconPosition, "tip_icon_time");
  tip->txt = Picture("Text", frame->transform(), kTextPosition, "tip_text_time");
  tip->timeIcon = engine::Resources::LoadSprite("tip_icon_time");
  tip->timeTxt = engine::Resources::LoadSprite("tip_text_time");
  tip->bombIcon = engine::Resources::LoadSprite("tip_icon_bomb");
  tip->bombTxt = engine::Resources::LoadSprite("tip_text_bomb");
  AddCloseButton(tip, frame->transform());

  frame->gameObject()->SetActive(false);
  return tip;
}
