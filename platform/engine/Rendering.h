#pragma once
// The drawing model. Renderers on active objects emit draw commands; the world's draw list is
// every world-space command sorted back to front (larger z is farther away, equal z keeps the
// order of creation), followed by the screen-space UI in hierarchy order. Backends only
// rasterise draw lists; nothing here knows how pixels are made.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Resources.h"

namespace engine {

enum class DrawKind { Sprite, Text, Mask };
enum class DrawSpace { World, Screen };
enum class TextAlign { Left, Center, Right };
enum class MaskInteraction { None, VisibleInsideMask };

struct DrawCommand {
  DrawKind kind = DrawKind::Sprite;
  DrawSpace space = DrawSpace::World;
  const Sprite* sprite = nullptr;  // Sprite and Mask; nullptr draws a solid quad
  // Maps the unit quad (-0.5..0.5 on both axes, y up) to world units or screen pixels (y up).
  Affine2D transform;
  float z = 0;
  std::uint64_t order = 0;
  Color color;
  MaskInteraction mask = MaskInteraction::None;
  std::string text;                 // Text
  std::string font;                 // font role: "bold", "regular", "title"
  float fontSize = 0;               // line height in the command's units
  TextAlign align = TextAlign::Center;
  const GameObject* source = nullptr;  // for tests and debugging; valid only during the frame
};

struct DrawList {
  Color clearColor = Color::black();
  int screenWidth = 0, screenHeight = 0;
  Affine2D worldToScreen;   // from the main camera
  std::vector<DrawCommand> commands;
};

// Base of everything that draws; registers itself with the world while it exists.
class Renderer : public Component {
 public:
  Renderer();
  ~Renderer() override;
  virtual void Emit(std::vector<DrawCommand>& out) const = 0;
  std::uint64_t rendererOrder() const { return order_; }
  // UI widgets draw through their canvas, in hierarchy order, not in the world pass.
  virtual bool drawsOnCanvas() const { return false; }

 protected:
  // A command of this renderer: its kind, space, colour, creation order and source filled in.
  DrawCommand MakeCommand(DrawKind kind, DrawSpace space, Color color) const;
  // The same for text, with its string, font, size and alignment.
  DrawCommand MakeTextCommand(DrawSpace space, Color color, const std::string& text, const std::string& font,
                              float fontSize, TextAlign align) const;

 private:
  std::uint64_t order_;
};

class SpriteRenderer : public Renderer {
 public:
  const Sprite* sprite = nullptr;
  Color color;
  Vector2 size;   // drawn size in local units; zero means the sprite's own size
  MaskInteraction maskInteraction = MaskInteraction::None;

  Vector2 drawnSize() const;
  void Emit(std::vector<DrawCommand>& out) const override;
};

class SpriteMask : public Renderer {
 public:
  const Sprite* sprite = nullptr;
  Vector2 size;
  void Emit(std::vector<DrawCommand>& out) const override;
};

// Text in the world, e.g. the counters on tokens and the score pop-ups.
class TextMesh : public Renderer {
 public:
  std::string text;
  std::string font = "bold";
  float characterSize = 0.5f;  // line height in world units
  Color color;
  TextAlign alignment = TextAlign::Center;
  void Emit(std::vector<DrawCommand>& out) const override;
};

// Builds the frame's draw list from the current world.
DrawList BuildDrawList();

// What the current scene may draw later, for backends that prepare art before its first use:
// what every renderer and widget of its objects draws once shown (hidden objects and disabled
// renderers too, a part shrunk to nothing at its own scale and a transparent one opaque, as
// they are once grown or faded in), what every registered template draws when instantiated at
// the root, and art the scene loaded that no renderer holds (for a component to swap in) at its
// own size in the world. In no particular order; the world is left as it was.
DrawList BuildShowableDrawList();

}  // namespace engine
