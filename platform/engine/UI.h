#pragma once
// The screen-space UI: a Canvas scales a reference resolution to the screen, RectTransforms
// place widgets by anchors relative to their parent's rect, and widgets draw in hierarchy
// order over the world. Buttons click on a touch that begins and ends on them; a text input
// takes focus on a click and receives typed text.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Rendering.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: bottom-left corner
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Vector2 center() const { return {x + width / 2, y + height / 2}; }
};

class Canvas : public Component {
 public:
  Vector2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;  // 0 matches width, 1 height, between blends them
  // Canvases draw, and take touches, in this order: a higher one lies over a lower one, and
  // canvases of the same order lie in order of creation.
  int sortingOrder = 0;
  float scaleFactor() const;        // screen pixels per canvas unit
  void Awake() override;
  void OnDestroy() override;
};

// The live canvases, bottom first.
std::vector<Canvas*> CanvasesInDrawOrder();

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};

  // The rect in canvas units, relative to the canvas's bottom-left corner, before scale/rotation.
  Rect rect() const;
  // Maps the unit quad to screen pixels, including the transform's scale and rotation.
  Affine2D screenTransform() const;
  Canvas* canvas() const;
};

// Base of the widgets: draws in its RectTransform.
class Graphic : public Renderer {
 public:
  Color color;
  bool raycastTarget = true;
  RectTransform* rectTransform() const;
  bool drawsOnCanvas() const override { return true; }
};

class Image : public Graphic {
 public:
  const Sprite* sprite = nullptr;
  float fillAmount = 1;  // horizontal fill from the left, 0..1
  // Sizes its rect to the sprite's art (kPixelsPerUnit canvas units to a world unit); without a
  // sprite or a rect it changes nothing.
  void SetNativeSize();
  void Emit(std::vector<DrawCommand>& out) const override;
};

class Text : public Graphic {
 public:
  std::string text;
  std::string font = "bold";
  float fontSize = 48;  // canvas units
  TextAlign alignment = TextAlign::Center;
  void Emit(std::vector<DrawCommand>& out) const override;
};

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<std::function<void()>> onClick;
  void AddListener(std::function<void()> listener) { onClick.push_back(std::move(listener)); }
  void Click();
};

// The topmost active widget that takes touches (raycastTarget) at a screen point, or nullptr:
// what a touch beginning there would land on.
GameObject* RaycastUI(Vector2 screenPoint);

class InputField : public Component {
 public:
  Text* textComponent = nullptr;
  std::string text;
  int characterLimit = 0;  // 0: no limit
  bool isFocused = false;
  std::function<void(const std::string&)> onEndEdit;
  std::function<void(const std::string&)> onValueChanged;  // after every change of text
  void Update() override;
  // Replaces the text (cut to characterLimit) and reports the change.
  void SetText(const std::string& replacement);
  // Gives it the focus, as a tap on it would.
  void ActivateInputField();
};

// The text input that has the focus now, or nullptr.
InputField* FocusedInputField();
// The text input a touch beginning at a screen point would focus, or nullptr.
InputField* InputFieldAt(Vector2 screenPoint);

}  // namespace engine
