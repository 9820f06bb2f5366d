#pragma once

#include <iterator>
#include <optional>
#include <unordered_set>
#include <vector>

#include "game/prelude.h"

/// Lazy depth-first walks for range loops. `children(item)` gives a sequence, and is asked only
/// when the walk moves past `item`. An item comes before its children, and the last child first.
namespace skerwind::Enumeration {

template <class T, class Children, bool kOnlyOnce>
class Walk {
 public:
  class Iterator {
   public:
    explicit Iterator(const Walk& walk) : walk(&walk), stack{walk.root} { Pop(); }

    const T& operator*() const { return *current; }
    bool operator==(std::default_sentinel_t) const { return !current; }
    Iterator& operator++() {
      for (const auto& child : walk->children(*current)) stack.push_back(child);
      Pop();
      return *this;
    }

   private:
    struct Nothing {};

    void Pop() {
      current.reset();
      while (!current && !stack.empty()) {
        if (IsNew(stack.back())) current = std::move(stack.back());
        stack.pop_back();
      }
    }

    bool IsNew(const T& item) {
      if constexpr (kOnlyOnce) return seen.insert(item).second;
      return true;
    }

    const Walk* walk;
    std::vector<T> stack;
    std::optional<T> current;
    std::conditional_t<kOnlyOnce, std::unordered_set<T>, Nothing> seen;
  };

  Iterator begin() const { return Iterator(*this); }
  std::default_sentinel_t end() const { return {}; }

  T root;
  Children children;
};

/// All of a tree. A cycle never ends.
template <class T, class Children>
Walk<T, Children, false> Traverse(T root, Children children) {
  return {std::move(root), std::move(children)};
}

/// All that can be reached in a graph, each item once.
template <class T, class Children>
Walk<T, Children, true> Closure(T root, Children children) {
  return {std::move(root), std::move(children)};
}

}  // namespace skerwind::Enumeration
