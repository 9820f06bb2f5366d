#pragma once

#include <string>

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

class RaidPlanningBoard;

/// Stands in for the designers' editor on the raid-planning board: as the board's scene starts,
/// it tells every part of the board that its values were edited, selects a token in the gizmo
/// view, and arranges the board, so the scene shows the board as a designer left it.
class RaidBoardEditor : public Component {
 public:
  REFLECT(RaidBoardEditor, Component);

  /// The object that the gizmo view draws as selected; none when empty.
  std::string selected;

  void OnStart() override;

  /// Each part of the board below `root`, depth first, hears that its values changed.
  static void ValuesChanged(Ref<SceneObject> root);
  /// The waves by their depth on the board, then each wave's ships, then each ship's crew.
  static void Arrange(Ref<RaidPlanningBoard> board);
  /// Selects the object of that name below the board in the gizmo view; false when none is.
  static bool Select(Ref<RaidPlanningBoard> board, const std::string& name);
};

}  // namespace skerwind
