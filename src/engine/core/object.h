#pragma once

#include <atomic>
#include <compare>
#include <cstdint>
#include <string>

namespace engine {

struct Class;

/// Names one object for good: a slot is reused only under a new generation.
struct ObjectId {
  uint32_t slot = 0;
  uint32_t generation = 0;  ///< Zero names nothing.

  bool IsSet() const { return generation != 0; }
  /// Any thread may ask.
  bool IsAlive() const;

  friend auto operator<=>(const ObjectId&, const ObjectId&) = default;
};

/// The base of everything that the engine owns and that a `Ref` can point at: scene objects,
/// components, scenes and assets. Objects are made and destroyed on the main thread only.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId Id() const { return id; }

  /// Well mixed, never zero, and the same in every run that makes objects in the same order.
  int InstanceId() const { return instanceId; }

  const Class& GetClass() const { return *objectClass; }

  /// A component goes by its scene object's name.
  virtual const std::string& Name() const = 0;

  /// True from `Destroy` on, although handles hold until the end of the frame.
  bool IsDoomed() const { return doomed; }

 protected:
  Object();

 private:
  friend class Lifetime;

  ObjectId id;
  int instanceId;
  bool doomed = false;
  bool hooksRan = false;  ///< Its destruction has run, or is running, its hooks.
  const Class* objectClass = nullptr;
};

namespace detail {

inline constexpr uint32_t kMaxObjects = 1u << 21;

/// The generation that lives in each slot, its bits inverted (`Lifetime` stores them): a free
/// slot holds zero, which inverts no generation in use, and an empty id's zero inverts to all ones,
/// which no slot holds, so that a single comparison tests a handle. It never moves, so workers can
/// test their handles.
extern std::atomic<uint32_t> liveGenerations[kMaxObjects];

/// A generation that is never handed out: its inverse is a free slot's zero.
inline constexpr uint32_t kUnusedGeneration = ~uint32_t{0};

}  // namespace detail

inline bool ObjectId::IsAlive() const {
  return detail::liveGenerations[slot].load(std::memory_order_relaxed) == ~generation;
}

}  // namespace engine
