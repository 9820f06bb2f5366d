/*
 * Supplies the member lists behind enum names, and looks names up in them. A list comes either
 * from members written out by hand or from the text in which the compiler spells consecutive
 * values.
 */
#include "engine/core/enum_names.h"

namespace engine::detail {

std::vector<EnumMember> ListMembers(std::initializer_list<EnumMember> members) {
  return std::vector<EnumMember>(members);
}

std::vector<EnumMember> ParseSpelledValues(std::string_view spelled) {
  // For example "... [Values = <(ns::Side)-1, ns::Side::Left, ns::Side::Right, (ns::Side)2, ...>]".
  constexpr std::string_view kOpening = "= <";
  spelled.remove_prefix(spelled.find(kOpening) + kOpening.size());

  std::vector<EnumMember> members;
  int64_t value = kFirstEnumValue;
  size_t start = 0;
  // The '>' that closes the list takes depth to -1, which still records the last item before the
  // loop ends.
  for (int i = 0, depth = 0; depth >= 0; ++i) {
    const char c = spelled.at(i);
    if (c == '(' || c == '<') ++depth;
    if (c == ')' || c == '>') --depth;
    if (depth > 0 || (depth == 0 && c != ',')) continue;

    const std::string_view item = spelled.substr(start, i - start);
    const std::string_view name = item.substr(item.find_last_of(":) ") + 1);
    const bool isNumber = name.front() == '-' || (name.front() >= '0' && name.front() <= '9');
    // Unnamed values are skipped but still counted: after "(ns::Side)-1", the next item is 0.
    if (!isNumber) members.push_back({name, value});
    start = i + 1;
    ++value;
  }
  return members;
}

// The first match wins if several members share a value.
std::string NameOfMember(std::span<const EnumMember> members, int64_t value) {
  for (const EnumMember& member : members) {
    if (member.value == value) return std::string(member.name);
  }
  return std::to_string(value);
}

}  // namespace engine::detail
