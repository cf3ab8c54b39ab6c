#pragma once
// Scene objects: a GameObject holds a Transform and Components. Components receive the
// lifecycle calls (Awake at creation, OnEnable/OnDisable with the active state, Start before
// their first Update, Update every frame, OnDestroy, OnApplicationPause). Destroy takes effect
// at the end of the frame; until then the object still exists and Refs to it stay valid.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {

class GameObject;
class Component;

class Transform {
 public:
  explicit Transform(GameObject* owner) : gameObject_(owner) {}

  GameObject* gameObject() const { return gameObject_; }
  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }

  // Reparents; with worldPositionStays the world position, rotation and scale are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);

  Vector3 localPosition() const { return localPosition_; }
  void set_localPosition(Vector3 p) { localPosition_ = p; }
  Vector3 localScale() const { return localScale_; }
  void set_localScale(Vector3 s) { localScale_ = s; }
  // Euler angles in degrees; only z turns a 2D drawing, x and y are kept for shakes.
  Vector3 localEulerAngles() const { return localEuler_; }
  void set_localEulerAngles(Vector3 e) { localEuler_ = e; }

  Vector3 position() const;
  void set_position(Vector3 world);
  Vector3 lossyScale() const;
  Vector3 eulerAngles() const;

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Affine2D localToWorld() const;

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{};
  Vector3 localScale_ = Vector3::one();
  Vector3 localEuler_{};
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  // Repeating timer on scaled time: first call after `first` seconds, then every `rate`.
  // The leftover of each period carries over, so ticks never drift.
  void InvokeRepeating(const std::string& name, std::function<void()> action, float first, float rate);
  void Invoke(const std::string& name, std::function<void()> action, float delay);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;  // OnEnable has been delivered and not yet matched by OnDisable
};

class GameObject : public Object {
 public:
  // Makes a new, active object in the current world, optionally under a parent.
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  // Instantiates a registered template by name; the copy carries the template's name.
  static GameObject* Instantiate(const std::string& templateName, Transform* parent = nullptr);
  // Marks the object (and its children) for destruction at the end of this frame.
  static void Destroy(GameObject* object);
  static void Destroy(Component* component);
  // Keeps a root object alive across scene loads.
  static void DontDestroyOnLoad(GameObject* object);

  explicit GameObject(std::string name);
  ~GameObject() override;

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }

  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  int layer() const { return layer_; }
  void set_layer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool isDestroyPending() const { return destroyPending_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  std::uint64_t creationIndex() const { return creationIndex_; }

 private:
  friend class Transform;
  friend class World;
  friend class Component;
  void Attach(std::unique_ptr<Component> component);
  void PropagateActive();

  Transform transform_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyPending_ = false;
  std::uint64_t creationIndex_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* own = GetComponent<T>()) return own;
  for (auto* child : transform_.children())
    if (auto* found = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  if (!includeInactive && !activeInHierarchy()) return found;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
  for (auto* child : transform_.children()) {
    auto more = child->gameObject()->GetComponentsInChildren<T>(includeInactive);
    found.insert(found.end(), more.begin(), more.end());
  }
  return found;
}

}  // namespace engine
