/*
 * Answers lookups by class and name from the mounted catalog, loading what it hands out; a fault
 * in loading reaches the caller as an exception.
 */
#include "engine/content/assets.h"

#include "engine/content/internal/catalog.h"

namespace engine {

Ref<Asset> Assets::FindOfClass(const Class& assetClass, std::string_view name) {
  // Getting the catalog mounts the default content when nothing is mounted yet, so a lookup needs
  // no setup.
  Catalog& catalog = Catalog::Get();
  Catalog::Entry* entry = catalog.FindAsset(assetClass, name);
  return entry ? &catalog.LoadAsset(std::string(name), *entry) : nullptr;
}

std::vector<Ref<Asset>> Assets::AllOfClass(const Class& assetClass) {
  Catalog& catalog = Catalog::Get();
  std::vector<Ref<Asset>> all;
  for (auto& [name, entry] : catalog.assets) {
    if (entry.assetClass->IsA(assetClass)) all.push_back(catalog.LoadAsset(name, entry));
  }
  return all;
}

Ref<SceneObject> Assets::FindTemplate(std::string_view name) {
  Catalog& catalog = Catalog::Get();
  const auto found = catalog.templates.find(name);
  if (found == catalog.templates.end()) return {};
  return catalog.LoadTemplate(found->first, found->second);
}

}  // namespace engine
