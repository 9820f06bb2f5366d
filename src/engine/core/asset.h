#pragma once

#include <string>

#include "engine/core/lifetime.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"

namespace engine {

/// A named object outside all scenes: tuning data, a mesh, a texture, a clip. The engine owns it
/// until it is destroyed. `engine/content/assets.h` finds those that content holds.
class Asset : public Object {
 public:
  REFLECT(Asset);

  const std::string& Name() const final { return assetName; }
  void SetName(std::string value) { assetName = std::move(value); }

  /// Once its fields are set, whether it was loaded, cloned or made by `CreateAsset`.
  virtual void OnCreate() {}
  virtual void OnDestroy();  ///< Out of line, so that asset.cpp alone holds the virtual table.

 private:
  std::string assetName;
};

/// A new asset whose `OnCreate` is left to the caller, who fills its fields first.
Ref<Asset> CreateBlankAsset(const Class& assetClass, std::string name);

/// A new asset with default fields. It lives until it is destroyed.
template <class T>
Ref<T> CreateAsset(std::string name = {}) {
  T& asset = static_cast<T&>(*CreateBlankAsset(ClassOf<T>(), std::move(name)));
  static_cast<Asset&>(asset).OnCreate();
  return asset;
}

}  // namespace engine
