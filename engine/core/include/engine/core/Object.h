// Object and Ref<T>: the base of everything that lives in a scene, and the weak reference
// that every holder uses. A Ref reads as empty once its target is destroyed: a destroyed
// object counts as none. Targets are never freed by their holders; the World frees them
// at the end of the frame in which they were destroyed.
#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>

namespace eng {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // Slot index and generation: together they identify this object for the whole run.
  std::uint32_t slot() const { return slot_; }
  std::uint32_t generation() const { return generation_; }
  // True from Destroy() until the end of the frame, when the object is freed.
  bool isPendingDestroy() const { return pendingDestroy_; }

 protected:
  std::string name_;

 private:
  friend class World;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
  bool pendingDestroy_ = false;
};

namespace detail {
// True while the object that took (slot, generation) has not been freed.
bool slotAlive(std::uint32_t slot, std::uint32_t generation);
std::size_t liveObjectCount();
}  // namespace detail

// Weak reference to an Object or to an interface implemented by one.
// Copy it freely; call get() (or test it) each time it is used, never keep the pointer.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: implicit like a pointer
  // From a live object of a type that is (or implements) T.
  template <class U>
    requires std::derived_from<U, Object> && std::convertible_to<U*, T*>
  Ref(U* p) {  // NOLINT: implicit like a pointer
    if (p) {
      ptr_ = p;
      slot_ = p->slot();
      gen_ = p->generation();
    }
  }
  template <class U>
    requires std::convertible_to<U*, T*>
  Ref(const Ref<U>& o) : ptr_(o.ptr_), slot_(o.slot_), gen_(o.gen_) {}  // NOLINT

  T* get() const { return (slot_ != 0 && detail::slotAlive(slot_, gen_)) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return slot_ == o.slot_ && gen_ == o.gen_; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() { *this = Ref(); }

  // Builds a Ref from its parts; refTo() uses it for interface pointers.
  static Ref fromParts(T* p, std::uint32_t slot, std::uint32_t gen) {
    Ref r;
    r.ptr_ = p;
    r.slot_ = slot;
    r.gen_ = gen;
    return r;
  }

  // Identity of the target (stable after it died); 0 for an empty Ref.
  std::uint64_t id() const { return (std::uint64_t(slot_) << 32) | gen_; }

 private:
  template <class>
  friend class Ref;
  T* ptr_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t gen_ = 0;
};

// Ref<T> from a pointer whose dynamic type is an Object (for interfaces: Ref<ITrigger>).
template <class T>
Ref<T> refTo(T* p) {
  if constexpr (std::derived_from<T, Object>) {
    return Ref<T>(p);
  } else {
    auto* o = dynamic_cast<Object*>(p);
    Ref<T> r;
    if (o) r = Ref<T>::fromParts(p, o->slot(), o->generation());
    return r;
  }
}

}  // namespace eng
