#pragma once

#include <string>
#include <unordered_map>

#include "game/prelude.h"

namespace skerwind {

/// The texts of numbers that are shown again and again, each made once.
class IntStringCache {
 public:
  /// `format` is a pattern for `Compose` with one hole; an empty one gives the plain number.
  IntStringCache(std::string format = {}) : format(std::move(format)) {}
  IntStringCache(const char* format) : format(format) {}
  IntStringCache(int initMin, int initMax, std::string format = {});

  static IntStringCache& Clean();
  /// "37%".
  static IntStringCache& Percent();
  static const std::string& GetClean(int value) { return Clean().Get(value); }

  /// The text lasts as long as the cache.
  const std::string& Get(int value);
  /// Makes the texts from `min` to `max`, both included, ahead of need.
  void AddRange(int min, int max);

 private:
  std::string format;
  std::unordered_map<int, std::string> cache;
};

}  // namespace skerwind
