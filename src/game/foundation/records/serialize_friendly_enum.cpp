/*
 * Turns the name and number that a save holds back into an enum value, trying the name first, and
 * builds the stored class name of the wrapper.
 */
#include "game/foundation/records/serialize_friendly_enum.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/serial/serializer.h"

namespace skerwind {

int ResolveStoredEnum(std::span<const EnumMember> members, std::string_view name, int number) {
  const auto lower = [](unsigned char c) { return std::tolower(c); };
  for (const EnumMember& member : members) {
    if (std::ranges::equal(member.name, name, {}, lower, lower)) return member.value;
  }

  int spelled = 0;
  const char* end = name.data() + name.size();
  const auto [stop, error] = std::from_chars(name.data(), end, spelled);
  // The whole name must parse: "12" gives 12, member or not, while "12a" and an empty name fall
  // through to the stored number.
  if (error == std::errc() && stop == end) return spelled;

  const bool isMember = std::ranges::find(members, number, &EnumMember::value) != members.end();
  // `members` must not be empty, since the fallback reads its first entry.
  return isMember ? number : members.front().value;
}

std::string FriendlyEnumClassName(std::string_view enumName) {
  return fmt::format("SerializeFriendlyEnum`1[[{}, {}]]", enumName, kStoredLibrary);
}

}  // namespace skerwind
