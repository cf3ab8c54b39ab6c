/*
 * Lays out canvas widgets, turns them into screen-space draw commands and routes touches and typed
 * text to them. No layout is stored: FrameOf works a widget's frame out from its ancestors on each
 * request, and drawing, rect queries and hit tests share it, so a touch lands where the widget is
 * drawn. UiInput, a world extension that a waking canvas asks for, runs before the components'
 * updates and remembers the pressed button and the focused field between frames.
 * InputField::Update then applies the frame's typed text to a focused field.
 */
#include "platform/engine/UI.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Registry.h"
#include "platform/engine/World.h"

namespace engine {

namespace {

// A widget's coordinate frame: origin at its pivot, canvas units; toScreen maps it to pixels.
struct Frame {
  Affine2D toScreen;
  Rect rect;  // the widget's rect in its own frame
};

// The root of every layout: the whole screen in canvas units, so 1920 pixels at scale 2 make a
// rect 960 wide. Without a canvas the scale is 1 and units are pixels.
Frame CanvasFrame(const Canvas* canvas) {
  float scale = canvas ? canvas->scaleFactor() : 1.0f;
  return {Affine2D{scale, 0, 0, scale, 0, 0},
          Rect{0, 0, static_cast<float>(Screen::width()) / scale, static_cast<float>(Screen::height()) / scale}};
}

Frame FrameOf(const RectTransform* rt) {
  const Transform* parent = rt->transform()->parent();
  Frame parentFrame;
  // The recursion ends at a parent that holds the canvas or has no RectTransform. The widget is
  // then laid out against the whole screen, and that parent's own position and scale play no part.
  if (parent && !parent->gameObject()->GetComponent<Canvas>() && parent->gameObject()->GetComponent<RectTransform>())
    parentFrame = FrameOf(parent->gameObject()->GetComponent<RectTransform>());
  else
    parentFrame = CanvasFrame(rt->canvas());

  const Rect& p = parentFrame.rect;
  Vector2 anchorLow{p.x + p.width * rt->anchorMin.x, p.y + p.height * rt->anchorMin.y};
  Vector2 anchorHigh{p.x + p.width * rt->anchorMax.x, p.y + p.height * rt->anchorMax.y};
  // sizeDelta adds to the span between the anchors: in a parent 400 wide, anchors 0 and 1 with a
  // sizeDelta of -40 give 360, while equal anchors give sizeDelta itself.
  Vector2 size = (anchorHigh - anchorLow) + rt->sizeDelta;
  Vector2 reference{anchorLow.x + (anchorHigh.x - anchorLow.x) * rt->pivot.x,
                    anchorLow.y + (anchorHigh.y - anchorLow.y) * rt->pivot.y};
  Vector2 pivotPosition = reference + rt->anchoredPosition;
  Vector3 scale = rt->transform()->localScale();
  Affine2D local = Affine2D::TRS(pivotPosition, rt->transform()->localEulerAngles().z, {scale.x, scale.y});
  // Offsetting the rect by the pivot puts the pivot at the origin, so rotation and scale turn
  // about it. A 200 by 100 widget with pivot (0.5, 0) spans x -100 to 100 and y 0 to 100.
  return {parentFrame.toScreen * local, Rect{-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y}};
}

Affine2D QuadOf(const Frame& frame) {
  const Rect& r = frame.rect;
  return frame.toScreen * Affine2D{r.width, 0, 0, r.height, r.x + r.width / 2, r.y + r.height / 2};
}

// Parents are listed before their children, and an inactive or dying object drops its whole
// subtree.
void CollectTouchTargets(const Transform* node, std::vector<Graphic*>& out) {
  const GameObject* object = node->gameObject();
  if (!object->activeSelf() || object->isDestroyPending()) return;
  for (auto& component : object->components())
    if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && graphic->enabled() && graphic->raycastTarget)
      out.push_back(graphic);
  for (const Transform* child : node->children()) CollectTouchTargets(child, out);
}

GameObject* TopmostAt(Vector2 screen) {
  std::vector<Graphic*> graphics;
  // The walk below looks only at activeSelf, so a canvas hidden by one of its ancestors has to be
  // ruled out here.
  for (Canvas* canvas : CanvasesInDrawOrder())
    if (canvas->gameObject()->activeInHierarchy()) CollectTouchTargets(canvas->transform(), graphics);
  // Later graphics draw over earlier ones, so the search from the back finds the topmost first.
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
    RectTransform* rt = (*it)->rectTransform();
    if (!rt) continue;
    Frame frame = FrameOf(rt);
    // A widget scaled to nothing covers no point (its frame has no inverse).
    const Affine2D& m = frame.toScreen;
    if (m.a * m.d - m.b * m.c == 0) continue;
    // Taking the point into the widget's own frame keeps the test exact for rotated and scaled
    // widgets.
    if (frame.rect.Contains(frame.toScreen.Inverse().Apply(screen))) return (*it)->gameObject();
  }
  return nullptr;
}

// The search starts at the object itself, so a touch on a label inside a button finds the button.
template <class T>
T* FindUp(GameObject* object) {
  for (Transform* t = object->transform(); t; t = t->parent())
    if (auto* found = t->gameObject()->GetComponent<T>()) return found;
  return nullptr;
}

// Routes the first touch to buttons and text inputs.
class UiInput {
 public:
  explicit UiInput(World& world) {
    world.AddFrameHook([this] { Process(); }, World::HookPhase::BeforeUpdate);
  }

  void Process() {
    // Raw input: an overlay that withholds input from the components still needs its buttons.
    const std::vector<Touch>& touches = World::Current().input().touches();
    if (touches.empty()) return;
    Touch touch = touches.front();
    if (touch.phase == TouchPhase::Began) {
      GameObject* hit = RaycastUI(touch.position);
      pressed_ = hit ? FindUp<Button>(hit) : nullptr;
      // A touch that hits no field passes null, which takes the focus away without calling
      // onEndEdit.
      Focus(hit ? FindUp<InputField>(hit) : nullptr);
    } else if (touch.phase == TouchPhase::Ended) {
      GameObject* hit = RaycastUI(touch.position);
      Button* released = hit ? FindUp<Button>(hit) : nullptr;
      // A click needs press and release on the same button; sliding off before the release cancels
      // it. The match with a non-null pressed_ also proves that released is not null.
      if (pressed_ && pressed_.get() == released) released->Click();
      pressed_ = nullptr;
    } else if (touch.phase == TouchPhase::Canceled) {
      pressed_ = nullptr;
    }
  }

  void Focus(InputField* field) {
    if (focused_ && focused_.get() != field) focused_->isFocused = false;
    focused_ = field;
    if (field) field->isFocused = true;
  }
  // A box hidden with its dialog keeps its focus flag but takes no more text.
  InputField* focused() const {
    // The field clears its own flag on Return while focused_ still points to it, so both are
    // checked.
    return focused_ && focused_->isFocused && focused_->gameObject()->activeInHierarchy() ? focused_.get() : nullptr;
  }

 private:
  Ref<Button> pressed_;
  Ref<InputField> focused_;
};

}  // namespace

GameObject* RaycastUI(Vector2 screenPoint) { return TopmostAt(screenPoint); }

std::vector<Canvas*> CanvasesInDrawOrder() {
  // Sorting a copy leaves the registry's order alone, and the stable sort keeps that order for
  // canvases with equal sortingOrder.
  std::vector<Canvas*> canvases = CurrentRegistry().canvases.items();
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return canvases;
}

float Canvas::scaleFactor() const {
  float widthScale = static_cast<float>(Screen::width()) / referenceResolution.x;
  float heightScale = static_cast<float>(Screen::height()) / referenceResolution.y;
  // Blend in log space, as a canvas that matches between width and height should.
  return std::exp(std::log(widthScale) * (1 - matchWidthOrHeight) + std::log(heightScale) * matchWidthOrHeight);
}

void Canvas::Awake() {
  CurrentRegistry().canvases.Add(this);
  World::Current().Extension<UiInput>();
}

void Canvas::OnDestroy() { CurrentRegistry().canvases.Remove(this); }

Canvas* RectTransform::canvas() const {
  for (Transform* t = transform(); t; t = t->parent())
    if (auto* found = t->gameObject()->GetComponent<Canvas>()) return found;
  return nullptr;
}

Rect RectTransform::rect() const { return FrameOf(this).rect; }

Affine2D RectTransform::screenTransform() const { return QuadOf(FrameOf(this)); }

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

void Image::SetNativeSize() {
  RectTransform* rect = rectTransform();
  // Sprite sizes are world units, so 0.84 becomes 84 canvas units. This is the final size only
  // while the anchors coincide, as FrameOf adds their span.
  if (sprite != nullptr && rect != nullptr) rect->sizeDelta = sprite->size * kPixelsPerUnit;
}

void Image::Emit(std::vector<DrawCommand>& out) const {
  RectTransform* rt = rectTransform();
  if (!rt || color.a <= 0 || fillAmount <= 0) return;
  Frame frame = FrameOf(rt);
  // The left edge stays put and the whole sprite is squeezed into the narrower quad, not cropped:
  // 200 wide at 0.25 draws 50 wide.
  if (fillAmount < 1) frame.rect.width *= fillAmount;
  DrawCommand command = MakeCommand(DrawKind::Sprite, DrawSpace::Screen, color);
  command.sprite = sprite;
  command.transform = QuadOf(frame);
  out.push_back(std::move(command));
}

void Text::Emit(std::vector<DrawCommand>& out) const {
  RectTransform* rt = rectTransform();
  if (!rt || text.empty() || color.a <= 0) return;
  Frame frame = FrameOf(rt);
  DrawCommand command = MakeTextCommand(DrawSpace::Screen, color, text, font, fontSize, alignment);
  // Text is anchored at the rect's centre line, at its left, centre or right edge.
  float x = alignment == TextAlign::Left    ? frame.rect.x
            : alignment == TextAlign::Right ? frame.rect.x + frame.rect.width
                                            : frame.rect.center().x;
  // The added matrix only moves the origin, so fontSize stays in canvas units and toScreen scales
  // it.
  command.transform = frame.toScreen * Affine2D{1, 0, 0, 1, x, frame.rect.center().y};
  out.push_back(std::move(command));
}

void Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return;
  // Iterating over a copy lets a listener change onClick while the loop runs.
  auto listeners = onClick;
  for (auto& listener : listeners) listener();
}

namespace {
// Typed text is UTF-8; a character is a lead byte with the continuation bytes after it.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int CharacterCount(const std::string& text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}
}  // namespace

InputField* FocusedInputField() { return World::Current().Extension<UiInput>().focused(); }

InputField* InputFieldAt(Vector2 screenPoint) {
  GameObject* hit = RaycastUI(screenPoint);
  return hit ? FindUp<InputField>(hit) : nullptr;
}

void InputField::ActivateInputField() { World::Current().Extension<UiInput>().Focus(this); }

// Keeps whole characters up to characterLimit, where zero or less means no limit. Unlike Update,
// it calls onValueChanged even when the text comes out the same.
void InputField::SetText(const std::string& replacement) {
  text.clear();
  int characters = 0;
  for (size_t i = 0; i < replacement.size();) {
    size_t next = i + 1;
    while (next < replacement.size() && IsContinuationByte(replacement[next])) ++next;
    if (characterLimit > 0 && characters >= characterLimit) break;
    text.append(replacement, i, next - i);
    ++characters;
    i = next;
  }
  if (textComponent) textComponent->text = text;
  if (onValueChanged) onValueChanged(text);
}

void InputField::Update() {
  if (!isFocused) return;
  const std::string before = text;
  const std::string& typed = Input::inputString();
  int characters = CharacterCount(text);
  for (size_t i = 0; i < typed.size();) {
    // A deletion strips the continuation bytes and then the lead byte, so one whole character
    // goes; on empty text it does nothing.
    if (typed[i] == Input::kDeletedCharacter) {
      while (!text.empty() && IsContinuationByte(text.back())) text.pop_back();
      if (!text.empty()) {
        text.pop_back();
        --characters;
      }
      ++i;
      continue;
    }
    size_t next = i + 1;
    while (next < typed.size() && IsContinuationByte(typed[next])) ++next;
    // Characters over the limit are skipped but the loop goes on, so later deletions still count:
    // with limit 3 and "abc", typing d, delete, e gives "abe".
    if (characterLimit <= 0 || characters < characterLimit) {
      text.append(typed, i, next - i);
      ++characters;
    }
    i = next;
  }
  if (textComponent) textComponent->text = text;
  // Compared once after all input, so a character typed and deleted within one frame reports no
  // change.
  if (text != before && onValueChanged) onValueChanged(text);
  if (Input::GetKeyDown(KeyCode::Return)) {
    // Cleared before the callback, so that onEndEdit can focus the field again and have it last.
    isFocused = false;
    if (onEndEdit) onEndEdit(text);
  }
}

}  // namespace engine
