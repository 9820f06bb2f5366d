#pragma once

#include <string_view>

namespace skerwind {

/// Upgrades and voices that the sample files of these tests refer to, beside the game's own.
inline constexpr std::string_view kProfileAssets = R"(
name: ItemType
class: HeroUpgradeType
typeEnum: Item
canBeStartItem: true
---
name: ClassType
class: HeroUpgradeType
typeEnum: Class
---
name: Spear
class: HeroUpgradeDefinition
upgradeType: ClassType
levels: [{cost: 5}, {cost: 15}, {cost: 25}]
---
name: Deep
class: HeroVoice
---
name: Gruff
class: HeroVoice
)";

}  // namespace skerwind
