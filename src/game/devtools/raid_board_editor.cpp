/*
 * Refreshes and lays out the raid-planning board as its scene starts. `OnStart` gets the board,
 * has its parts react to their values, looks up the named token and arranges last. The helpers are
 * static and work on whatever board they are given.
 */
#include "game/devtools/raid_board_editor.h"

#include "engine/core/values_edited.h"
#include "engine/gfx/gizmo_view.h"
#include "game/squads/planning/raid_planning_board.h"

namespace skerwind {

DECLARE(RaidBoardEditor) { FIELDS(selected); }

void RaidBoardEditor::OnStart() {
  const Ref<RaidPlanningBoard> board = RaidPlanningBoard::Instance();
  if (!board) Fail("the raid board's editor found no board");
  ValuesChanged(board->sceneObject);
  // An empty name skips the search, so only a name that matches nothing fails.
  if (!selected.empty() && !Select(board, selected))
    Fail("the raid board has no token named \"{}\" to select", selected);
  Arrange(board);
}

void RaidBoardEditor::ValuesChanged(Ref<SceneObject> root) {
  for (const Ref<IValuesEdited>& edited :
       root->GetComponentsInChildren<IValuesEdited>(Inactive::Include))
    edited->OnValuesEdited();
}

void RaidBoardEditor::Arrange(Ref<RaidPlanningBoard> board) {
  RaidToken::Arrange(board->transform, 1, {});
  for (const Ref<RaidWaveToken>& wave :
       board->GetComponentsInChildren<RaidWaveToken>(Inactive::Include)) {
    wave->ArrangeChildren();
    for (const Ref<RaidShipToken>& ship : wave->GetShipTokens()) ship->ArrangeChildren();
  }
}

bool RaidBoardEditor::Select(Ref<RaidPlanningBoard> board, const std::string& name) {
  const std::vector<Ref<Transform>> parts =
      board->GetComponentsInChildren<Transform>(Inactive::Include);
  // The match is exact and the first one ends the search, so a later object of the same name is
  // never selected.
  for (const Ref<Transform>& part : parts) {
    if (part->sceneObject->Name() == name) {
      GizmoView::Select(part->sceneObject);
      return true;
    }
  }
  return false;
}

}  // namespace skerwind
