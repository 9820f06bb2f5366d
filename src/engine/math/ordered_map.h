#pragma once

#include <initializer_list>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math/hash.h"

namespace engine {

/// What OrderedMap and OrderedSet share: entries in a vector, and an index from key to position.
template <class Key, class Entry, class KeyHasher>
class OrderedTable {
 public:
  using value_type = Entry;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  const_iterator begin() const { return entries.begin(); }
  const_iterator end() const { return entries.end(); }
  std::size_t size() const { return entries.size(); }
  bool empty() const { return entries.empty(); }
  bool contains(const Key& key) const { return positions.contains(key); }
  const_iterator find(const Key& key) const { return begin() + PositionOf(key); }

  void clear() {
    entries.clear();
    positions.clear();
  }

  /// Keeps the order of the rest, so its cost grows with the size. False if the key is absent.
  bool erase(const Key& key) {
    const auto found = positions.find(key);
    if (found == positions.end()) return false;
    const std::size_t gap = found->second;
    positions.erase(found);
    entries.erase(entries.begin() + gap);
    if (gap == entries.size()) return true;
    for (auto& [other, position] : positions) position -= position > gap;
    return true;
  }

  friend bool operator==(const OrderedTable& a, const OrderedTable& b) {
    return a.entries == b.entries;
  }

 protected:
  /// size() for an absent key.
  std::size_t PositionOf(const Key& key) const {
    const auto found = positions.find(key);
    return found == positions.end() ? entries.size() : found->second;
  }

  std::vector<Entry> entries;
  std::unordered_map<Key, std::size_t, KeyHasher> positions;
};

/// A hash map that iterates in order of insertion. As with a vector, adding or erasing invalidates
/// iterators and references. Never change a key through an iterator.
template <class Key, class Value, class KeyHasher = Hasher>
class OrderedMap : public OrderedTable<Key, std::pair<Key, Value>, KeyHasher> {
  using Table = OrderedTable<Key, std::pair<Key, Value>, KeyHasher>;

 public:
  using key_type = Key;
  using mapped_type = Value;
  using iterator = typename std::vector<std::pair<Key, Value>>::iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<std::pair<Key, Value>> pairs) {
    for (const auto& [key, value] : pairs) try_emplace(key, value);
  }

  using Table::begin;
  using Table::end;
  using Table::find;
  iterator begin() { return this->entries.begin(); }
  iterator end() { return this->entries.end(); }
  iterator find(const Key& key) { return begin() + this->PositionOf(key); }

  /// Throws std::out_of_range for an absent key.
  Value& at(const Key& key) { return this->entries[this->positions.at(key)].second; }
  const Value& at(const Key& key) const { return this->entries[this->positions.at(key)].second; }
  Value& operator[](const Key& key) { return try_emplace(key).first->second; }

  /// Leaves an existing entry alone. The flag tells whether one was added.
  template <class... Args>
  std::pair<iterator, bool> try_emplace(const Key& key, Args&&... args) {
    if (const auto found = find(key); found != end()) return {found, false};
    this->entries.emplace_back(key, Value(std::forward<Args>(args)...));
    this->positions.emplace(this->entries.back().first, this->size() - 1);
    return {end() - 1, true};
  }

  /// An existing entry keeps its place.
  void insert_or_assign(const Key& key, Value value) {
    if (const auto found = find(key); found != end()) {
      found->second = std::move(value);
    } else {
      try_emplace(key, std::move(value));
    }
  }
};

/// A hash set that iterates in order of insertion.
template <class Key, class KeyHasher = Hasher>
class OrderedSet : public OrderedTable<Key, Key, KeyHasher> {
 public:
  OrderedSet() = default;
  OrderedSet(std::initializer_list<Key> keys) {
    for (const Key& key : keys) insert(key);
  }

  /// False if the key was there already.
  bool insert(const Key& key) {
    const bool added = this->positions.emplace(key, this->size()).second;
    if (added) this->entries.push_back(key);
    return added;
  }
};

}  // namespace engine
