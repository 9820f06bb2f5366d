#pragma once

#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "game/prelude.h"

namespace engine {
class Localize;
class Text;
}  // namespace engine

namespace skerwind {

/// One block of the credits: a title and the names below it.
class CreditsGroupUI : public Component {
 public:
  REFLECT(CreditsGroupUI, Component);

  /// How high the block stands: the company, a group, or one entry of a group.
  enum class Type { company, group, subgroup };

  struct Def {
    REFLECT_FIELDS(Def, titleUntranslated, titleTerm, type, names);

    std::string titleUntranslated;  ///< Shown as written, when there is no term.
    std::string titleTerm;
    Type type = Type::subgroup;
    std::string names;
  };

  /// Fills the block's texts; an empty title or empty names switch their part off.
  void Setup(const Def& def);

  Type type = Type::subgroup;
  Ref<Localize> titleText;
  Ref<Text> namesText;
};

/// The credits' groups, in the order in which they roll.
class CreditsDef : public Asset {
 public:
  REFLECT(CreditsDef, Asset);

  std::vector<CreditsGroupUI::Def> groups;
};

}  // namespace skerwind
