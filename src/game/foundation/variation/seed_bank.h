#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

/// Seeds that are known to turn out well, filed by key. Where it has none, any seed will do.
class SeedBank : public Component {
 public:
  REFLECT(SeedBank, Component);

  struct Box {
    REFLECT_FIELDS(Box, seed, score);

    std::string Text() const;

    int seed = 0;
    float score = 0;
  };

  struct Vault {
    REFLECT_FIELDS(Vault, key, maxSize, boxes);

    std::string key;
    int maxSize = 12;  ///< A guide for whoever fills it.
    std::vector<Box> boxes;
  };

  int GetSeed(std::string_view key);
  /// Throws for a negative index into a vault that has boxes.
  int GetSeed(std::string_view key, int index);
  void ReportBroken(std::string_view key, int seed);

  std::vector<Vault> vaults;

 private:
  /// Null when there is no such vault or it is empty.
  std::vector<Box>* BoxesOf(std::string_view key);
};

}  // namespace skerwind
