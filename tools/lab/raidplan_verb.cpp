/*
 * Runs the raid board editor's calls on the board of a developer scene and prints the outcome as
 * JSON, one line for each wave and a last one for the raid. RaidPlanVerb drives the session: it
 * boots the scene, waits for the board, applies the selection, collects the guide lines, arranges
 * the board and then exports the waves. PrintWave nests the text that ShipJson and LoadJson return
 * for its groups. The order matters, as the exports are read from the board after it was arranged,
 * and the session is finished last.
 */
#include <fmt/format.h>

#include <filesystem>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/gizmo_view.h"
#include "engine/gfx/screen.h"
#include "game/devtools/raid_board_editor.h"
#include "game/squads/core/squad.h"
#include "game/squads/planning/raid_planning_board.h"
#include "game/units/agent.h"
#include "game/world/ships/longship.h"
#include "lab/game_session.h"
#include "lab/json_line.h"
#include "lab/verb.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

constexpr Vec2Int kShotSize{2560, 1440};

// An empty member means that the option was not given. RaidPlanVerb tests for that to decide on
// selecting, on drawing and on saving a picture.
struct Options {
  std::string select;
  std::filesystem::path shot;
};

Options ParseOptions(std::span<const std::string> arguments) {
  Options options;
  OptionReader reader(arguments);
  while (reader.Next()) {
    if (reader.argument() == "--select") {
      options.select = reader.value();
    } else if (reader.argument() == "--shot") {
      options.shot = reader.value();
    } else {
      reader.Unknown();
    }
  }
  return options;
}

std::string NameOr(const Ref<Object>& object, std::string_view none) {
  return object ? object->Name() : std::string(none);
}

std::string LoadJson(const ShipLoadDef& load) {
  return JsonLine()
      .Add("squad", NameOr(load.squadPrefab, "none"))
      .Add("agent", NameOr(load.agentPrefab, "none"))
      .Add("count", load.numAgents)
      .Add("bounty", load.GetBounty())
      .Text();
}

std::string ShipJson(const ShipDef& ship) {
  std::string loads;
  // The comma is chosen while `loads` still holds just the earlier entries, so two loads give
  // "a,b", and a ship without loads gives "[]" below.
  for (const ShipLoadDef& load : ship.load) loads += (loads.empty() ? "" : ",") + LoadJson(load);
  return JsonLine()
      .Add("delay", ship.delayTime)
      .Add("ship", NameOr(ship.shipPrefab, "none"))
      .Add("agents", ship.GetAgentCount())
      .Add("bounty", ship.GetBounty())
      .AddRaw("load", "[" + loads + "]")
      .Text();
}

/// A wave's export as the plan's records hold it, beside what its token says of itself.
void PrintWave(int index, const Ref<RaidWaveToken>& token) {
  const WaveDef wave = token->GetWaveDef();
  std::string groups;
  for (const ShipGroupDef& group : wave.shipGroups) {
    std::string ships;
    for (const ShipDef& ship : group.ships) ships += (ships.empty() ? "" : ",") + ShipJson(ship);
    // Groups become an array of arrays: a group of ships a and b and a group of ship c come out as
    // [[a,b],[c]]. The explicit std::string is needed because two character pointers cannot be
    // added.
    groups += (groups.empty() ? "" : ",") + std::string("[") + ships + "]";
  }
  std::string names;
  for (const Ref<RaidShipToken>& ship : token->GetShipTokens())
    names += (names.empty() ? "" : ",") + JsonLine::Quote(ship->Name());
  JsonLine()
      .Add("wave", index)
      .Add("name", token->Name())
      .Add("bounty", wave.GetBounty())
      .Add("agents", token->agentCount())
      .Add("duration", wave.duration())
      .Add("timePadding", wave.timePadding())
      .Add("valid", wave.IsValid() ? 1 : 0)
      .AddRaw("ships", "[" + names + "]")
      .AddRaw("groups", "[" + groups + "]")
      .Print();
}

int RaidPlanVerb(std::span<const std::string> arguments) {
  std::vector<std::string> words(arguments.begin(), arguments.end());
  // Host options are taken out of `words` first, because ParseOptions reports whatever it does not
  // know.
  const HostOptions host = TakeHostOptions(words);
  const Options options = ParseOptions(words);
  GameSession session(host,
                      options.shot.empty() ? GameSession::Drawing::Off : GameSession::Drawing::On);
  session.Boot({"--dev", "--scene", "RaidPlanningBoard"});
  session.Until("the board", [] { return bool(RaidPlanningBoard::Instance()); });
  const Ref<RaidPlanningBoard> board = RaidPlanningBoard::Instance();

  // The editor's steps, in its order: the values changed, the guides drawn, the board arranged.
  RaidBoardEditor::ValuesChanged(board->sceneObject);
  GizmoView::Select({});
  if (!options.select.empty() && !RaidBoardEditor::Select(board, options.select))
    throw UsageError(fmt::format("the board has no token named '{}'", options.select));
  // Two indices make a line, so 48 indices count as 24 lines. The count is taken after the
  // selection and before Arrange, and so describes the board as it stood until then.
  const size_t lines = GizmoView::CollectFor(FindFirst<Camera>()).Lines().indices.size() / 2;
  RaidBoardEditor::Arrange(board);

  int index = 0;
  Shared<RaidDef> raid = std::make_shared<RaidDef>();
  for (const Ref<RaidWaveToken>& wave : board->waves) {
    PrintWave(++index, wave);
    // The wave is exported again here, apart from the copy that PrintWave read; the raid's totals
    // below come from these records.
    raid->waves.push_back(std::make_shared<WaveDef>(wave->GetWaveDef()));
  }
  JsonLine line;
  line.Add("waves", static_cast<int>(raid->waves.size()))
      .Add("bounty", raid->GetBounty())
      .Add("duration", raid->GetDuration())
      .Add("valid", raid->IsValid() ? 1 : 0)
      .Add("lines", static_cast<int>(lines));
  if (!options.select.empty()) line.Add("selected", options.select);
  if (!options.shot.empty()) {
    // Twice the window, so that each raider's ring is a few pixels across.
    Screen::ReportSize(kShotSize, false);
    GizmoView::SetOn(true);
    // A step follows the new size and the gizmo view, so that a frame has passed with both before
    // the picture is taken.
    session.Step();
    // A bare file name has an empty parent path, and then there is no folder to make.
    if (!options.shot.parent_path().empty())
      std::filesystem::create_directories(options.shot.parent_path());
    session.Shot().SavePng(options.shot);
    line.Add("shot", options.shot.string());
  }
  line.Print();
  GizmoView::Select({});
  const int finished = session.Finish();
  // The session is finished either way; a count of zero lines then replaces its result with 1.
  return lines == 0 ? 1 : finished;
}

const RegisterVerb kVerb(
    {"raidplan", "[--select NAME] [--shot FILE.png]",
     "Opens the developer scene \"RaidPlanningBoard\" and makes the editor's calls on its board: "
     "every token hears that its values changed, the guides are drawn (with the token NAME "
     "selected, which a wave obeys by snapping to the grid), and the board is arranged. Prints "
     "each wave's export, groups of ships with their loads, and then the whole raid's bounty and "
     "duration; --shot saves the guides in the gizmo view. Exits with 1 when nothing was drawn.",
     RaidPlanVerb});

}  // namespace
}  // namespace lab
