#pragma once
// Per-world lists of the components the engine queries as a set (renderers for drawing,
// colliders for ray casts, cameras, canvases), kept in order of creation.

#include <algorithm>
#include <vector>

namespace engine {

class World;
class Renderer;
class BoxCollider2D;
class Camera;
class Canvas;

template <class T>
class Roster {
 public:
  void Add(T* item) { items_.push_back(item); }
  void Remove(T* item) { items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end()); }
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
};

struct Registry {
  explicit Registry(World&) {}
  Roster<Renderer> renderers;
  Roster<BoxCollider2D> colliders;
  Roster<Camera> cameras;
  Roster<Canvas> canvases;
  std::uint64_t nextRendererOrder = 1;
};

Registry& CurrentRegistry();

}  // namespace engine
