#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/core/reflect.h"
#include "game/prelude.h"

namespace skerwind {

/// What a save's name and number for an enum stand for: the member of that name in any case, or the
/// number that the name spells; else the stored number if it is a member; else the first member.
int ResolveStoredEnum(std::span<const EnumMember> members, std::string_view name, int number);

/// The class name in save files of the wrapper for the enum stored as `enumName`.
std::string FriendlyEnumClassName(std::string_view enumName);

/// An enum value that is saved by name, so that renumbering the enum spoils no save. Renaming a
/// member changes the format. The enum needs an `ENUM_STORED_AS`.
template <class Enum>
class SerializeFriendlyEnum {
 public:
  REFLECT(SerializeFriendlyEnum);

  SerializeFriendlyEnum(Enum value = {}) : value(value) {}
  operator Enum() const { return value; }

  /// Negative, zero or positive, by number.
  int CompareTo(Enum other) const { return (value > other) - (value < other); }
  std::string ToString() const { return fmt::format("{} ('{}')", EnumName(value), valueString); }

  void OnSerilaizing() { valueString = EnumName(value); }
  void OnDeserialized() {
    value = static_cast<Enum>(
        ResolveStoredEnum(EnumMembers<Enum>(), valueString, static_cast<int>(value)));
  }

  Enum value;  ///< After loading it can be a number that no member has.

 private:
  static_assert(sizeof(Enum) == sizeof(int));

  std::string valueString;
};

template <class Enum>
ENGINE_DECLARED_CLASS(SerializeFriendlyEnum<Enum>)

template <class Enum>
void SerializeFriendlyEnum<Enum>::Declare(Declaration<SerializeFriendlyEnum>& declare) {
  declare.StoredAs(FriendlyEnumClassName(StoredEnumName(Enum{})));
  declare.Field("_value", &Self::value);
  declare.Field("_valueString", &Self::valueString);
  declare.BeforeSave(&Self::OnSerilaizing);
  declare.AfterRestore(&Self::OnDeserialized);
}

}  // namespace skerwind
