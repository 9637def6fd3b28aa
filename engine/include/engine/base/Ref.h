// base: intrusive reference counting for engine objects that are shared (nodes, listeners,
// textures). An object starts with no owner; RefPtr takes and drops references.
#pragma once

#include <cassert>
#include <cstddef>
#include <utility>

namespace engine {

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;

  void retain() { ++refs_; }
  // Destroys the object when the last reference goes.
  void release() {
    assert(refs_ > 0);
    if (--refs_ == 0) delete this;
  }
  int referenceCount() const { return refs_; }

 protected:
  Ref() = default;
  virtual ~Ref() = default;

 private:
  int refs_ = 0;
};

// Owning smart pointer over a Ref: holds one reference while it points at an object.
template <typename T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): null converts freely
  explicit RefPtr(T* object) : object_(object) {
    if (object_) object_->retain();
  }
  // A reference on an object known to exist, such as a node held through its own callback.
  explicit RefPtr(T& object) : object_(&object) { object_->retain(); }
  RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
  RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <typename U>
  RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}  // NOLINT(google-explicit-constructor)
  template <typename U>
  RefPtr(RefPtr<U>&& other) noexcept  // NOLINT(google-explicit-constructor)
      : object_(other.detach()) {}
  ~RefPtr() { reset(); }

  RefPtr& operator=(RefPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  void reset() {
    if (T* old = std::exchange(object_, nullptr)) old->release();
  }
  // Gives up the reference without releasing it; the caller now owns it.
  T* detach() { return std::exchange(object_, nullptr); }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

  friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.object_ == b.object_; }
  friend bool operator!=(const RefPtr& a, const RefPtr& b) { return a.object_ != b.object_; }

 private:
  T* object_ = nullptr;
};

// Allocates a T and hands it to a RefPtr.
template <typename T, typename... Args>
RefPtr<T> makeRef(Args&&... args) {
  return RefPtr<T>(new T(std::forward<Args>(args)...));
}

// Adopts a freshly built object and runs its init(): the object, or null (and destroyed) when
// init() fails. The pattern behind every create() factory.
template <typename T>
RefPtr<T> initOrNull(T* fresh) {
  RefPtr<T> object(fresh);
  if (!object->init()) object.reset();
  return object;
}

}  // namespace engine
