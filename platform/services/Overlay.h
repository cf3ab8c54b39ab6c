#pragma once
// The screen the services draw on: one canvas per world, kept across scenes and lying over
// every canvas of the game, and the few widgets the services' cards and dialogs are made of.
// Sizes are in the canvas's units (a 1080 x 1920 reference screen).

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/UI.h"

namespace services::overlay {

// Above the game's canvases, whatever order they were made in.
inline constexpr int kSortingOrder = 1000;

struct Box {
  engine::Vector2 anchorMin{0.5f, 0.5f};
  engine::Vector2 anchorMax{0.5f, 0.5f};
  engine::Vector2 position;  // of the pivot (the middle) from the anchors
  engine::Vector2 size;      // added to the anchors' span
};

// The whole of the parent.
inline constexpr Box kWholeParent{{0, 0}, {1, 1}, {0, 0}, {0, 0}};
// A box of `size` whose middle lies `position` from the parent's middle.
constexpr Box Centred(engine::Vector2 position, engine::Vector2 size) {
  return {{0.5f, 0.5f}, {0.5f, 0.5f}, position, size};
}

// Tools and tests find a dialog and its buttons by name; the game owns that naming and tells
// the overlay, once, how to attach it. Until then nothing is named.
struct Naming {
  std::function<void(engine::GameObject* root, const std::string& panel)> panel;
  std::function<void(engine::GameObject* object, const std::string& panel, const std::string& button)> button;
};
void SetNaming(Naming naming);

// The overlay canvas, made on first use.
engine::Transform* Root();
// A full-screen group that is one named panel (a card, a dialog).
engine::GameObject* AddPanel(engine::Transform* parent, const std::string& panel);
// An empty rect: a container for a card's parts.
engine::GameObject* AddGroup(engine::Transform* parent, const std::string& name, const Box& box);
// A picture (or a solid quad when the sprite is missing); it takes touches only when asked.
engine::Image* AddImage(engine::Transform* parent, const std::string& name, const std::string& sprite,
                        const Box& box, engine::Color color = engine::Color::white(), bool takesTouches = false);
engine::Text* AddText(engine::Transform* parent, const std::string& name, const std::string& text, const Box& box,
                      float fontSize, engine::Color color = engine::Color::white(), const std::string& font = "bold");
// The width of the screen in the overlay's units: narrower than the reference on a tall phone.
float ScreenWidth();
// The text's words in lines of at most about `width` canvas units at `fontSize`; a word longer
// than a line is cut.
std::vector<std::string> WrapLines(const std::string& text, float width, float fontSize);
// Lines of at most about `width` canvas units, stacked downwards from the box's middle.
void AddWrappedText(engine::Transform* parent, const std::string& name, const std::string& text, Box box,
                    float fontSize, engine::Color color = engine::Color::white());
// A pressable picture with a centred label (which may be empty), named `name` in `panel`.
engine::Button* AddButton(engine::Transform* parent, const std::string& panel, const std::string& name,
                          const std::string& sprite,
                          const std::string& label, const Box& box, std::function<void()> onClick);
// While `modal` is alive and active, the game under the overlay gets no touches or keys (the
// overlay's own buttons still work), and the back key calls onBack of the newest such modal.
void MakeModal(engine::GameObject* modal, std::function<void()> onBack);
// A dark full-screen backdrop that takes every touch, so nothing under it can be pressed.
engine::Image* AddBackdrop(engine::Transform* parent, float opacity);

}  // namespace services::overlay
