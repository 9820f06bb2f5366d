#pragma once

namespace skerwind {

class EnglishSquad;

/// Something under the pointer that stands for a player's squad: a soldier, or a house or ship
/// that holds one.
struct ISquadSelector {
  virtual ~ISquadSelector() = default;
  virtual EnglishSquad* GetSelectableSquad() = 0;
  /// Whether pointing at it lights the squad up.
  virtual bool WantsHoverEffect() const = 0;
};

}  // namespace skerwind
