/*
 * Stores a set of keywords as bits, so that joining, intersecting and comparing sets never touches
 * the names.
 */
#pragma once

#include <bitset>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Shader keywords, such as "_MIRROR_ON", that are switched on.
class KeywordSet {
 public:
  void Set(std::string_view keyword, bool on = true);
  bool Has(std::string_view keyword) const;
  std::vector<std::string> Names() const;

  bool Empty() const { return bits.none(); }
  // An empty `other` is included in any set.
  bool Includes(const KeywordSet& other) const { return (bits & other.bits) == other.bits; }

  friend KeywordSet operator|(KeywordSet a, const KeywordSet& b) { return a.bits |= b.bits, a; }
  friend KeywordSet operator&(KeywordSet a, const KeywordSet& b) { return a.bits &= b.bits, a; }
  friend bool operator==(const KeywordSet&, const KeywordSet&) = default;

 private:
  // Bounds the different keywords of the whole run, not of one set, since the numbers come from a
  // shared table.
  static constexpr int kMostKeywords = 128;

  std::bitset<kMostKeywords> bits;
};

}  // namespace engine
