#pragma once

#include <memory>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

/// Owns every object, and takes them apart in an order that their hooks can rely on.
class Lifetime {
 public:
  /// Throws for a class that cannot be made.
  static Object& Create(const Class& objectClass);

  static void Doom(Object& object);
  static void DestroyNow(Object& object);
  /// Ends the frame: runs the hooks of all that is doomed, and only then frees memory.
  static void DestroyDoomed();
  static void DestroyEverything();

  /// Makes handles to `object` test false without running a hook, and frees it with the frame.
  static void Retire(Object& object);

 private:
  using Batch = std::vector<Object*>;

  static void RunHooks(Object& object, Batch& batch);
  static void SweepBelow(Object& object, Batch& batch);
  static void RetireAll(Batch& batch);
};

}  // namespace engine
