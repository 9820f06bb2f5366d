#include "engine/core/asset.h"

#include "engine/core/internal/lifetime_registry.h"

namespace engine {

DECLARE(Asset) {}

void Asset::OnDestroy() {}

Ref<Asset> CreateBlankAsset(const Class& assetClass, std::string name) {
  auto& asset = dynamic_cast<Asset&>(Lifetime::Create(assetClass));
  asset.SetName(std::move(name));
  return asset;
}

}  // namespace engine
