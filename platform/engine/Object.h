#pragma once
// Base of everything that lives in a scene, and the handle that outlives it. Delayed calls,
// tween callbacks and pools keep a Ref rather than a raw pointer, so that an object destroyed
// in the meantime reads as gone instead of dangling.

#include <memory>
#include <string>

namespace engine {

class Object {
 public:
  explicit Object(std::string name = {}) : name_(std::move(name)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }

  // Shared with every Ref to this object; reset when the object is really destroyed.
  const std::shared_ptr<const bool>& life() const { return life_; }

 private:
  std::string name_;
  std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
};

// A weak handle: true while the object exists, then nullptr for ever.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : object_(object), bound_(object != nullptr) {
    if (object) life_ = object->life();
  }
  template <class U>
  Ref(const Ref<U>& other) : object_(other.object_), life_(other.life_), bound_(other.bound_) {}

  T* get() const { return life_.expired() ? nullptr : object_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  // Made from an object (which may be gone by now), as opposed to made empty.
  bool bound() const { return bound_; }

 private:
  template <class U>
  friend class Ref;
  T* object_ = nullptr;
  std::weak_ptr<const bool> life_;
  bool bound_ = false;
};

}  // namespace engine
