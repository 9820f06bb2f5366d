#pragma once

#include <string_view>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "game/prelude.h"

namespace skerwind {

/// A watch list of objects that ought to go away. Memory diagnostics are switched off, and a call
/// that was left in throws so that it gets noticed.
class WeakReferenceCache {
 public:
  WeakReferenceCache(std::string_view name, bool printFullList) {}

  [[noreturn]] void Add(Ref<Object> object) { Refuse(); }
  [[noreturn]] void Print() const { Refuse(); }

 private:
  friend class WeakReferenceCaches;

  [[noreturn]] static void Refuse() { Fail("Unexpected Memory Diagnostics"); }
};

/// One `WeakReferenceCache` for each class, switched off like them.
class WeakReferenceCaches {
 public:
  [[noreturn]] static void Add(Ref<Object> object) { WeakReferenceCache::Refuse(); }
  template <class Objects>
  [[noreturn]] static void AddCollection(const Objects& objects) {
    WeakReferenceCache::Refuse();
  }
  template <class... Classes>
  [[noreturn]] static void Print() {
    WeakReferenceCache::Refuse();
  }
  [[noreturn]] static void PrintAll() { WeakReferenceCache::Refuse(); }
  [[noreturn]] static void Clear(bool deadOnly) { WeakReferenceCache::Refuse(); }
};

}  // namespace skerwind
