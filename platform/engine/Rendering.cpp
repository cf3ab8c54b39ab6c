/*
 * Turns the scene into a flat list of draw commands for the backend. Renderers register on
 * construction, and each Emit appends a command only if there is something to draw. BuildDrawList
 * gathers the world renderers, sorts them by depth and then walks every active canvas, so widgets
 * come after the world. BuildShowableDrawList instead collects whatever the scene could show,
 * including hidden objects, templates and art not yet on display, by changing scales and alphas
 * for a moment and restoring them. Both start from the same screen and camera setup.
 */
#include "platform/engine/Rendering.h"

#include <algorithm>
#include <set>

#include "platform/engine/Camera.h"
#include "platform/engine/Registry.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"

namespace engine {

// The rising order number breaks ties between equal depths later, so renderers built earlier are
// drawn first.
Renderer::Renderer() {
  Registry& registry = CurrentRegistry();
  order_ = registry.nextRendererOrder++;
  registry.renderers.Add(this);
}

Renderer::~Renderer() {
  // A renderer can be destroyed when no world exists any more, and then there is no registry to
  // leave.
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
// Multiplying on the right stretches the local axes before the object's own transform applies, so
// the translation in `base` stays as it is.
Affine2D Scaled(const Affine2D& base, Vector2 size) { return base * Affine2D{size.x, 0, 0, size.y, 0, 0}; }
}  // namespace

Vector2 SpriteRenderer::drawnSize() const {
  // One non-zero axis is enough for `size` to override the sprite's own size. A size of (2, 0) is
  // thus used as it stands, and Emit then draws nothing.
  if (size.x != 0 || size.y != 0) return size;
  return sprite ? sprite->size : Vector2{};
}

void SpriteRenderer::Emit(std::vector<DrawCommand>& out) const {
  Vector2 drawn = drawnSize();
  if (drawn.x == 0 || drawn.y == 0 || color.a <= 0) return;
  DrawCommand command = MakeCommand(DrawKind::Sprite, DrawSpace::World, color);
  command.sprite = sprite;
  command.transform = Scaled(transform()->localToWorld(), drawn);
  // The affine matrix covers only x and y, so depth travels separately and serves as the sort key.
  command.z = transform()->position().z;
  command.mask = maskInteraction;
  out.push_back(std::move(command));
}

void SpriteMask::Emit(std::vector<DrawCommand>& out) const {
  Vector2 drawn = (size.x != 0 || size.y != 0) ? size : (sprite ? sprite->size : Vector2{});
  // A mask has no colour test, unlike a sprite: only an empty area suppresses it.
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
  // Testing activeSelf is enough here, because the walk never gets below an inactive node and the
  // caller has already checked the canvas in its hierarchy. Returning drops the whole subtree.
  if (!object->activeSelf() || object->isDestroyPending()) return;
  for (auto& component : object->components()) {
    auto* graphic = dynamic_cast<Graphic*>(component.get());
    // A disabled graphic hides only itself; the children of its object are still visited.
    if (graphic && graphic->enabled()) graphic->Emit(out);
  }
  for (const Transform* child : node->children()) EmitCanvasTree(child, out);
}

DrawList EmptyDrawList() {
  DrawList list;
  list.screenWidth = Screen::width();
  list.screenHeight = Screen::height();
  if (Camera* camera = Camera::main()) {
    list.clearColor = camera->backgroundColor;
    list.worldToScreen = camera->worldToScreen();
  }
  return list;
}

// The commands of objects drawn as they look once shown: scales of zero counted as one and
// transparent colours as opaque, put back afterwards.
void EmitAsShown(const std::vector<GameObject*>& objects, std::vector<DrawCommand>& out) {
  // Works in three steps: adjust every object and note the old values, emit, then restore.
  // Emitting waits until all objects are adjusted, because a child's world matrix depends on its
  // parents, and a parent still at scale zero would flatten it. An early return between the steps
  // would leave the scene altered.
  std::vector<std::pair<Transform*, Vector3>> scales;
  std::vector<std::pair<Color*, float>> alphas;
  std::vector<const Renderer*> renderers;
  for (GameObject* object : objects) {
    if (object->isDestroyPending()) continue;
    Transform* transform = object->transform();
    const Vector3 scale = transform->localScale();
    if (scale.x == 0 || scale.y == 0) {
      scales.emplace_back(transform, scale);
      // Only the zero axes change, so a scale of (0, 2, 1) becomes (1, 2, 1) and keeps its height.
      transform->set_localScale({scale.x == 0 ? 1 : scale.x, scale.y == 0 ? 1 : scale.y, scale.z == 0 ? 1 : scale.z});
    }
    for (auto& component : object->components()) {
      auto* renderer = dynamic_cast<Renderer*>(component.get());
      if (renderer == nullptr) continue;
      renderers.push_back(renderer);
      Color* color = nullptr;
      if (auto* sprite = dynamic_cast<SpriteRenderer*>(renderer)) color = &sprite->color;
      else if (auto* text = dynamic_cast<TextMesh*>(renderer)) color = &text->color;
      else if (auto* graphic = dynamic_cast<Graphic*>(renderer)) color = &graphic->color;
      if (color != nullptr && color->a <= 0) {
        alphas.emplace_back(color, color->a);
        color->a = 1;
      }
    }
  }
  for (const Renderer* renderer : renderers) renderer->Emit(out);
  for (auto& [transform, scale] : scales) transform->set_localScale(scale);
  for (auto& [color, alpha] : alphas) color->a = alpha;
}
}  // namespace

DrawList BuildShowableDrawList() {
  DrawList list = EmptyDrawList();
  World& world = World::Current();
  EmitAsShown(world.objects(), list.commands);
  // Templates are emitted inside the callback, so their adjusted values are already restored when
  // it returns.
  world.SampleTemplates([&list](const std::vector<GameObject*>& made) { EmitAsShown(made, list.commands); });
  // Art the scene loaded for its components to swap in (the words of a ribbon, the frames of an
  // animation) is drawn at its own size in the world, where no renderer shows it already.
  std::set<const Sprite*> drawn;
  // Collected after both scene objects and templates have been emitted, so the loop below adds
  // only sprites that no command uses yet.
  for (const DrawCommand& command : list.commands) drawn.insert(command.sprite);
  for (const Sprite* sprite : Resources::SpritesFirstLoadedIn(world.activeScene())) {
    if (drawn.count(sprite) != 0) continue;
    DrawCommand command;
    command.sprite = sprite;
    command.transform = Affine2D{sprite->size.x, 0, 0, sprite->size.y, 0, 0};
    command.color = Color::white();
    list.commands.push_back(std::move(command));
  }
  return list;
}

DrawList BuildDrawList() {
  DrawList list = EmptyDrawList();
  Registry& registry = CurrentRegistry();
  std::vector<DrawCommand> world;
  world.reserve(registry.renderers.items().size());
  for (Renderer* renderer : registry.renderers.items()) {
    // Canvas renderers are in the same registry but are emitted by the tree walk below; without
    // this test they would appear twice.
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
  // Since std::sort is not stable, the order number has to settle equal depths. Keys (z 0, order
  // 1), (z 5, order 3) and (z 5, order 2) come out as orders 2, 3, 1.
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.z != b.z) return a.z > b.z;
    return a.order < b.order;
  });
  list.commands.reserve(world.size());
  // Each index refers to a position in `world`, so that vector must keep its arrangement until the
  // last command has been moved out.
  for (const Key& key : keys) list.commands.push_back(std::move(world[key.index]));
  for (Canvas* canvas : CanvasesInDrawOrder())
    if (canvas->gameObject()->activeInHierarchy()) EmitCanvasTree(canvas->transform(), list.commands);
  return list;
}

}  // namespace engine
