/*
 * Implements the object tree and the delivery of enable callbacks. World values are worked out on
 * demand by walking the parent links, so moving a parent needs no update of its children. An
 * object is active only if all its ancestors are, so SetActive and SetParent push changes down
 * through PropagateActive, while set_enabled handles a single component. Creation, destruction and
 * timers are passed to the current world.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/World.h"

namespace engine {

// ---- Transform ------------------------------------------------------------------------------

Affine2D Transform::localToWorld() const {
  Affine2D local = Affine2D::TRS(localPosition_.xy(), localEuler_.z, {localScale_.x, localScale_.y});
  // The parent's matrix is on the left, so a point goes through the local transform first and then
  // up the chain.
  return parent_ ? parent_->localToWorld() * local : local;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector2 p = localToWorld().Apply(local.xy());
  float z = local.z;
  // The matrix is 2D, so z is carried separately by scale and offset. With z 2, scale 3 and offset
  // 1 it becomes 7; a parent of scale 2 and offset 0 makes it 14.
  for (const Transform* t = this; t; t = t->parent_) z = z * t->localScale_.z + t->localPosition_.z;
  return {p.x, p.y, z};
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector2 p = localToWorld().Inverse().Apply(world.xy());
  float z = world.z;
  std::vector<const Transform*> chain;
  for (const Transform* t = this; t; t = t->parent_) chain.push_back(t);
  // Undoes TransformPoint from the root down: 14 / 2 = 7, then (7 - 1) / 3 = 2. A z scale of 0
  // cannot be undone and gives 0.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Transform* t = *it;
    z = t->localScale_.z != 0 ? (z - t->localPosition_.z) / t->localScale_.z : 0;
  }
  return {p.x, p.y, z};
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::set_position(Vector3 world) {
  // The position is stored relative to the parent, so the parent's inverse is used, not this
  // transform's own.
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* t = parent_; t; t = t->parent_) s = {s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
  return s;
}

Vector3 Transform::eulerAngles() const {
  Vector3 e = localEuler_;
  // Angles are simply added up the chain; SetParent subtracts the same sum, so the two agree.
  for (const Transform* t = parent_; t; t = t->parent_) e = e + t->localEuler_;
  return e;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // A cycle would make every walk up the parent links endless. The check is an assert, so it is
  // absent from builds with NDEBUG.
  for (Transform* p = parent; p; p = p->parent_) assert(p != this && "a transform cannot become its own ancestor");
  // Taken before the links change, because these values depend on the old parent.
  Vector3 worldPos = position();
  Vector3 worldScale = lossyScale();
  Vector3 worldEuler = eulerAngles();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
    // A world scale of 6 under a parent of scale 3 becomes a local 2. A parent scale of 0 can give
    // no world size, so the local scale becomes 0.
    auto divide = [](float a, float b) { return b != 0 ? a / b : 0; };
    localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)};
    localEuler_ = worldEuler - (parent_ ? parent_->eulerAngles() : Vector3{});
    set_position(worldPos);
  }
  // The new parent may be active where the old one was not, or the reverse. This runs even when
  // the world position is not kept.
  gameObject_->PropagateActive();
}

// ---- Component ------------------------------------------------------------------------------

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Awake only the flag is stored; no callback may come ahead of Awake.
  if (!awoken_ || !gameObject_) return;
  bool shouldBeEnabled = isActiveAndEnabled();
  // While the callback runs, a scene load it asks for waits (see World::LoadScene).
  World& world = World::Current();
  ++world.callbackDepth_;
  // enableNotified_ holds what the component was last told, so OnEnable and OnDisable alternate.
  // It is set before the callback, so a nested change made inside it compares against the new
  // state.
  if (shouldBeEnabled && !enableNotified_) {
    enableNotified_ = true;
    OnEnable();
  } else if (!shouldBeEnabled && enableNotified_) {
    enableNotified_ = false;
    OnDisable();
  }
  --world.callbackDepth_;
}

void Component::InvokeRepeating(const std::string& name, std::function<void()> action, float first, float rate) {
  World& world = World::Current();
  // The first call is due on the scaled game clock. The timer holds a Ref to its owner, not
  // ownership, and Invoke passes a rate of 0 for a single call.
  world.timers_.push_back({Ref<Component>(this), name, std::move(action), world.time().time + first, rate});
}

void Component::Invoke(const std::string& name, std::function<void()> action, float delay) {
  InvokeRepeating(name, std::move(action), delay, 0);
}

void Component::CancelInvoke(const std::string& name) {
  // The entry loses its owner but stays in the list, so cancelling from inside a timer's action
  // does not shift the other entries.
  for (auto& timer : World::Current().timers_)
    if (timer.owner.get() == this && timer.name == name) timer.owner = nullptr;
}

void Component::CancelInvoke() {
  for (auto& timer : World::Current().timers_)
    if (timer.owner.get() == this) timer.owner = nullptr;
}

bool Component::IsInvoking(const std::string& name) const {
  for (auto& timer : World::Current().timers_)
    if (timer.owner.get() == this && timer.name == name) return true;
  return false;
}

// ---- GameObject -----------------------------------------------------------------------------

GameObject::GameObject(std::string name) : Object(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return World::Current().CreateObject(std::move(name), parent);
}

GameObject* GameObject::Instantiate(const std::string& templateName, Transform* parent) {
  return World::Current().Instantiate(templateName, parent);
}

void GameObject::Destroy(GameObject* object) {
  if (object) World::Current().MarkDestroy(object);
}

void GameObject::Destroy(Component* component) {
  if (component) World::Current().MarkDestroy(component);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
  if (object) World::Current().KeepAcrossScenes(object);
}

bool GameObject::activeInHierarchy() const {
  // Starts with the object itself, so its own flag counts as well as its ancestors'.
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (!t->gameObject()->activeSelf_) return false;
  }
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  PropagateActive();
}

// Delivers OnEnable/OnDisable to every awoken component whose effective state changed. A scene
// load a callback asks for waits (see World::LoadScene): it would free the objects walked here.
void GameObject::PropagateActive() {
  World& world = World::Current();
  ++world.callbackDepth_;
  bool active = activeInHierarchy();
  // Walked by index with the size read each time, because a callback may attach a component and
  // make the vector reallocate.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    // A component that has not had Awake is passed over and its flags stay as they are.
    if (!c->awoken_) continue;
    bool shouldBeEnabled = active && c->enabled_;
    if (shouldBeEnabled && !c->enableNotified_) {
      c->enableNotified_ = true;
      c->OnEnable();
    } else if (!shouldBeEnabled && c->enableNotified_) {
      c->enableNotified_ = false;
      c->OnDisable();
    }
  }
  // A copy, because a callback below may reparent a child and change the real list. The object's
  // own components are told before its children's.
  std::vector<Transform*> children = transform_.children();
  for (Transform* child : children) child->gameObject()->PropagateActive();
  --world.callbackDepth_;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // The owner is set and the component stored before Awake is delivered, so Awake can already use
  // its object and transform. raw stays valid if the vector grows, since only the owning pointers
  // move.
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  World::Current().DeliverAwake(raw);
}

}  // namespace engine
