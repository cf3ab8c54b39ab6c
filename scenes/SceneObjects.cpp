/*
 * Supplies the building blocks for scenes: canvases, interface widgets, clickable pictures, world
 * sprites and texts, and the camera with its background. The interface helpers build on Widget,
 * which creates the object and its rectangle; StretchedWidget then widens the anchors, and the
 * picture and text helpers add their component on top. The button helpers end in Clickable, which
 * turns a picture into a named button. World objects take a separate path through SpriteObject and
 * WorldText, which place by local position and use no rectangle.
 */
#include "scenes/SceneObjects.h"

#include <utility>

#include "game/presentation/ButtonClickEffect.h"
#include "game/presentation/CCamera.h"
#include "game/presentation/NamedButton.h"
#include "game/presentation/ScreenBackdrop.h"
#include "platform/engine/Resources.h"

namespace scene {

namespace {

// The size an ArtPicture has before SetNativeSize is called on it.
constexpr engine::Vector2 kMissingArtSize{100, 100};

// The scenes are designed for a 9:16 portrait view 7.2 units wide and 12.8 high. The fitting
// camera keeps those 7.2 units of width on phones up to 15.6 units tall and shows 12.8 of
// height on wider ones.
constexpr float kDesignWidth = 720;
// These are in hundredths of a world unit: 1280 stands for 12.8 units and 1560 for 15.6.
constexpr float kDesignMinHeight = 1280;
constexpr float kDesignMaxHeight = 1560;

engine::Button* Clickable(engine::Image* picture, const std::string& panel, const std::string& name,
                          std::function<void()> onClick, bool pulses) {
  engine::GameObject* object = picture->gameObject();
  // A picture may have been made to ignore touches, and a button on it would then get no clicks.
  picture->raycastTarget = true;
  auto* button = object->AddComponent<engine::Button>();
  if (pulses) {
    auto* effect = object->AddComponent<ButtonClickEffect>();
    // Added before the caller's handler so that the pulse comes first in the listener list.
    button->AddListener([effect] { effect->ClickEffect(); });
  }
  button->AddListener(std::move(onClick));
  auto* named = object->AddComponent<NamedButton>();
  named->panel = panel;
  named->button = name;
  return button;
}

}  // namespace

// Positions and sizes on this canvas are in kLayout units, not in screen pixels.
engine::Canvas* CreateCanvas(const std::string& name, float matchWidthOrHeight) {
  auto* canvas = engine::GameObject::Create(name)->AddComponent<engine::Canvas>();
  canvas->referenceResolution = kLayout;
  canvas->matchWidthOrHeight = matchWidthOrHeight;
  return canvas;
}

// Both anchors are the same point, so size is the real size and position is the offset from that
// point. A parent that changes size moves the widget but does not resize it.
engine::RectTransform* Widget(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                              engine::Vector2 size, engine::Vector2 anchor) {
  auto* rect = engine::GameObject::Create(name, parent)->AddComponent<engine::RectTransform>();
  rect->anchorMin = rect->anchorMax = anchor;
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  return rect;
}

// With the anchors at opposite corners, sizeDelta is added to the parent's size. Zero therefore
// means an exact fit: under a 720 x 1280 parent the widget is 720 x 1280.
engine::RectTransform* StretchedWidget(const std::string& name, engine::Transform* parent) {
  engine::RectTransform* rect = Widget(name, parent, {0, 0}, {0, 0});
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  return rect;
}

// No sprite is set, so this is a plain area of colour. raycastTarget keeps the Image's own default
// here, unlike in Picture, and PanelFrame relies on such an area to catch touches even when it is
// clear.
engine::Image* Backdrop(const std::string& name, engine::Transform* parent, engine::Color colour) {
  auto* image = StretchedWidget(name, parent)->gameObject()->AddComponent<engine::Image>();
  image->color = colour;
  return image;
}

engine::Image* Picture(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                       engine::Vector2 size, const std::string& sprite, bool takesTouches) {
  auto* image = Widget(name, parent, position, size)->gameObject()->AddComponent<engine::Image>();
  image->sprite = engine::Resources::LoadSprite(sprite);
  image->raycastTarget = takesTouches;
  return image;
}

// For art whose own size decides the layout: the caller gives a position and an anchor but no
// size. It never takes touches unless something like MakeButton turns them on afterwards.
engine::Image* ArtPicture(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                          const std::string& sprite, engine::Vector2 anchor) {
  auto* image = Widget(name, parent, position, kMissingArtSize, anchor)->gameObject()->AddComponent<engine::Image>();
  image->sprite = engine::Resources::LoadSprite(sprite);
  image->SetNativeSize();
  image->raycastTarget = false;
  return image;
}

engine::Text* Label(const std::string& name, engine::Transform* parent, engine::Vector2 position, engine::Vector2 size,
                    const std::string& text, float fontSize, engine::Color colour, engine::TextAlign alignment,
                    const std::string& font) {
  auto* label = Widget(name, parent, position, size)->gameObject()->AddComponent<engine::Text>();
  label->text = text;
  label->font = font;
  label->fontSize = fontSize;
  label->color = colour;
  label->alignment = alignment;
  // Text often lies on a button, and must let the touch through to it.
  label->raycastTarget = false;
  return label;
}

// For a picture that already exists, such as one from ArtPicture; the other two button helpers
// create their own.
engine::Button* MakeButton(engine::Image* picture, const std::string& panel, const std::string& name,
                           std::function<void()> onClick) {
  return Clickable(picture, panel, name, std::move(onClick), false);
}

engine::Button* ButtonWidget(const std::string& panel, const std::string& name, engine::Transform* parent,
                             engine::Vector2 position, engine::Vector2 size, const std::string& sprite,
                             std::function<void()> onClick) {
  return Clickable(Picture(name, parent, position, size, sprite), panel, name, std::move(onClick), false);
}

// Differs from ButtonWidget only in the last argument, which adds the click effect.
engine::Button* PulsingButtonWidget(const std::string& panel, const std::string& name, engine::Transform* parent,
                                    engine::Vector2 position, engine::Vector2 size, const std::string& sprite,
                                    std::function<void()> onClick) {
  return Clickable(Picture(name, parent, position, size, sprite), panel, name, std::move(onClick), true);
}

// With a null parent the object stands at the top of the scene, and its local position is its
// world position. The sprite's size is left alone, so a caller that needs another sets it on the
// renderer.
engine::GameObject* SpriteObject(const std::string& name, const std::string& sprite, engine::Transform* parent,
                                 engine::Vector3 localPosition) {
  engine::GameObject* object = engine::GameObject::Create(name, parent);
  object->transform()->set_localPosition(localPosition);
  object->AddComponent<engine::SpriteRenderer>()->sprite = engine::Resources::LoadSprite(sprite);
  return object;
}

// The text starts without words and with the default alignment; callers change these on the
// returned mesh.
engine::TextMesh* WorldText(const std::string& name, engine::Transform* parent, engine::Vector3 localPosition,
                            float characterSize, engine::Color colour) {
  engine::GameObject* object = engine::GameObject::Create(name, parent);
  object->transform()->set_localPosition(localPosition);
  auto* text = object->AddComponent<engine::TextMesh>();
  text->characterSize = characterSize;
  text->color = colour;
  return text;
}

engine::Camera* CreateCameraAndBackground() {
  engine::GameObject* object = engine::GameObject::Create("Main Camera");
  object->transform()->set_position({0, 0, -10});
  auto* camera = object->AddComponent<engine::Camera>();
  auto* fit = object->AddComponent<CCamera>();
  // Equal limits pin the width at 7.2 units, so only the height can vary with the screen's shape.
  fit->minWidth = fit->maxWidth = kDesignWidth;
  fit->minHeight = kDesignMinHeight;
  fit->maxHeight = kDesignMaxHeight;
  // At z = 10 the background is 20 units from the camera at -10, behind scene objects placed near
  // 0. It is given the camera so that ScreenBackdrop can work from its view.
  SpriteObject("Background", "background", nullptr, {0, 0, 10})->AddComponent<ScreenBackdrop>()->camera = camera;
  return camera;
}

}  // namespace scene
