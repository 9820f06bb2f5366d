#pragma once

#include <deque>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

/// Numbers names from 0, in the order in which they are first seen. Any thread may use it.
class NameTable {
 public:
  NameTable() = default;
  /// Numbers these names first.
  explicit NameTable(std::span<const std::string_view> first) {
    for (const std::string_view name : first) IndexOf(name);
  }

  int IndexOf(std::string_view name) {
    const std::scoped_lock lock(mutex);
    if (const auto found = indices.find(name); found != indices.end()) return found->second;
    const int index = static_cast<int>(names.size());
    indices.emplace(names.emplace_back(name), index);
    return index;
  }

  const std::string& NameOf(int index) {
    const std::scoped_lock lock(mutex);
    return names.at(index);
  }

 private:
  std::mutex mutex;
  std::deque<std::string> names;
  std::unordered_map<std::string_view, int> indices;
};

}  // namespace engine
