#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/assets.h"
#include "game/prelude.h"

namespace skerwind {

/// Every data asset of a class, loaded at first use. Saves name assets, and this finds them again.
template <class T>
class ResourceList {
 public:
  /// Empty, with nothing logged, for an unknown name.
  static Ref<T> Get(std::string_view name) {
    LoadIfNeeded();
    const auto found = dictionary.find(name);
    return found == dictionary.end() ? Ref<T>() : found->second;
  }

  /// In order of name.
  static const std::vector<Ref<T>>& GetList() {
    LoadIfNeeded();
    return list;
  }

 private:
  static void LoadIfNeeded() {
    // The assets go when the world is reset, and the index with them.
    if (!list.empty() && list.front()) return;
    list.clear();
    dictionary.clear();
    for (const Ref<T>& asset : Assets::All<T>()) {
      if (!dictionary.emplace(asset->Name(), asset).second) {
        Fail("there are two {} assets named '{}'", ClassOf<T>().name, asset->Name());
      }
      list.push_back(asset);
    }
  }

  static inline std::map<std::string, Ref<T>, std::less<>> dictionary;
  static inline std::vector<Ref<T>> list;
};

}  // namespace skerwind
