#pragma once

#include <string>
#include <string_view>

#include "engine/core/reflect.h"

namespace engine {

/// The name of a shader value, such as "_MainTex", as a small number that holds for the whole run.
/// Making one from text is a hash look-up, so keep those that are used every frame.
class PropertyId {
 public:
  REFLECT_FIELDS(PropertyId, index);

  PropertyId() = default;
  PropertyId(std::string_view name);
  PropertyId(const char* name) : PropertyId(std::string_view(name)) {}
  PropertyId(const std::string& name) : PropertyId(std::string_view(name)) {}

  int Index() const { return index; }
  const std::string& Name() const;

  friend auto operator<=>(PropertyId, PropertyId) = default;

  /// The names that every run numbers first, in this order, so that their ids are constants.
  static constexpr std::string_view kFirstNames[] = {"_MainTex", "_Color"};
  /// The id of `kFirstNames[index]`.
  static constexpr PropertyId First(int index) {
    PropertyId id;
    id.index = index;
    return id;
  }

 private:
  int index = -1;
};

inline constexpr PropertyId kMainTexId = PropertyId::First(0);
inline constexpr PropertyId kColorId = PropertyId::First(1);

}  // namespace engine
