#pragma once

#include "engine/content/assets.h"
#include "game/prelude.h"

namespace skerwind {

/// The base of a data asset of which there is one, named like its class. Declare it with
/// `REFLECT(T, Asset)`.
template <class T>
class ScriptableObjectSingleton : public Asset {
 public:
  /// Loaded at first use. Where content has none, one with default fields is made.
  static Ref<T> Instance() {
    if (!instance) instance = Assets::Find<T>(ClassOf<T>().name);
    if (!instance) instance = CreateAsset<T>(ClassOf<T>().name);
    return instance;
  }

  /// Never loads.
  static bool InstanceExists() { return static_cast<bool>(instance); }

  void OnCreate() override {
    if (instance) Log::Error("creating a {} when one already exists!", ClassOf<T>().name);
  }

 private:
  static inline Ref<T> instance;
};

}  // namespace skerwind
