#include "platform/engine/Rendering.h"

#include <algorithm>

#include "platform/engine/Camera.h"
#include "platform/engine/Registry.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"

namespace engine {

Renderer::Renderer() {
  Registry& registry = CurrentRegistry();
  order_ = registry.nextRendererOrder++;
  registry.renderers.Add(this);
}

Renderer::~Renderer() {
  if (World::Exists()) CurrentRegistry().renderers.Remove(this);
}

DrawCommand Renderer::MakeCommand(DrawKind kind, DrawSpace space, Color color) const {
  DrawCommand command;
  command.kind = kind;
  command.space = space;
  command.order = order_;
  command.color = color;
  command.source = gameObject();
  return command;
}

DrawCommand Renderer::MakeTextCommand(DrawSpace space, Color color, const std::string& text, const std::string& font,
                                      float fontSize, TextAlign align) const {
  DrawCommand command = MakeCommand(DrawKind::Text, space, color);
  command.text = text;
  command.font = font;
  command.fontSize = fontSize;
  command.align = align;
  return command;
}

namespace {
Affine2D Scaled(const Affine2D& base, Vector2 size) { return base * Affine2D{size.x, 0, 0, size.y, 0, 0}; }
}  // namespace

Vector2 SpriteRenderer::drawnSize() const {
  if (size.x != 0 || size.y != 0) return size;
  return sprite ? sprite->size : Vector2{};
}

void SpriteRenderer::Emit(std::vector<DrawCommand>& out) const {
  Vector2 drawn = drawnSize();
  if (drawn.x == 0 || drawn.y == 0 || color.a <= 0) return;
  DrawCommand command = MakeCommand(DrawKind::Sprite, DrawSpace::World, color);
  command.sprite = sprite;
  command.transform = Scaled(transform()->localToWorld(), drawn);
  command.z = transform()->position().z;
  command.mask = maskInteraction;
  out.push_back(std::move(command));
}

void SpriteMask::Emit(std::vector<DrawCommand>& out) const {
  Vector2 drawn = (size.x != 0 || size.y != 0) ? size : (sprite ? sprite->size : Vector2{});
  if (drawn.x == 0 || drawn.y == 0) return;
  DrawCommand command = MakeCommand(DrawKind::Mask, DrawSpace::World, Color::white());
  command.sprite = sprite;
  command.transform = Scaled(transform()->localToWorld(), drawn);
  command.z = transform()->position().z;
  out.push_back(std::move(command));
}

void TextMesh::Emit(std::vector<DrawCommand>& out) const {
  if (text.empty() || color.a <= 0) return;
  DrawCommand command = MakeTextCommand(DrawSpace::World, color, text, font, characterSize, alignment);
  command.transform = transform()->localToWorld();
  command.z = transform()->position().z;
  out.push_back(std::move(command));
}

namespace {
// Widgets draw in hierarchy order under their canvas, depth first.
void EmitCanvasTree(const Transform* node, std::vector<DrawCommand>& out) {
  const GameObject* object = node->gameObject();
  if (!object->activeSelf() || object->isDestroyPending()) return;
  for (auto& component : object->components()) {
    auto* graphic = dynamic_cast<Graphic*>(component.get());
    if (graphic && graphic->enabled()) graphic->Emit(out);
  }
  for (const Transform* child : node->children()) EmitCanvasTree(child, out);
}
}  // namespace

DrawList BuildDrawList() {
  DrawList list;
  list.screenWidth = Screen::width();
  list.screenHeight = Screen::height();
  if (Camera* camera = Camera::main()) {
    list.clearColor = camera->backgroundColor;
    list.worldToScreen = camera->worldToScreen();
  }
  Registry& registry = CurrentRegistry();
  std::vector<DrawCommand> world;
  world.reserve(registry.renderers.items().size());
  for (Renderer* renderer : registry.renderers.items()) {
    if (renderer->drawsOnCanvas() || !renderer->isActiveAndEnabled()) continue;
    renderer->Emit(world);
  }
  // Back to front: farther (larger z) first; equal z keeps creation order. Commands are large,
  // so sort small keys and move each command once.
  struct Key {
    float z;
    std::uint64_t order;
    std::uint32_t index;
  };
  std::vector<Key> keys;
  keys.reserve(world.size());
  for (std::uint32_t i = 0; i < world.size(); ++i) keys.push_back({world[i].z, world[i].order, i});
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.z != b.z) return a.z > b.z;
    return a.order < b.order;
  });
  list.commands.reserve(world.size());
  for (const Key& key : keys) list.commands.push_back(std::move(world[key.index]));
  for (Canvas* canvas : CanvasesInDrawOrder())
    if (canvas->gameObject()->activeInHierarchy()) EmitCanvasTree(canvas->transform(), list.commands);
  return list;
}

}  // namespace engine
