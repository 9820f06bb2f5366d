/*
 * Writes a player's assignable control maps as XML records and loads such records back. Export
 * takes in every controller type, while ApplyPlayerData restores only keyboard and mouse maps. The
 * action ids that go into each exported record are gathered by MaybeInitialize, which
 * ApplyPlayerData calls first, so an export before that carries none.
 */
#include "game/input/input_map_storage_utils.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/control_map_xml.h"
#include "engine/input/control_scheme.h"
#include "engine/input/input.h"
#include "engine/input/input_player.h"

namespace skerwind::InputMapStorageUtils {
namespace {

// Filled once and kept until the reset, even if the control scheme changes meanwhile.
std::optional<std::vector<int>> knownActionIds;

const RegisterSystem kForgetActions(Phase::Reset, [] { knownActionIds.reset(); });

std::string HardwareGuidOf(const ControlMap& map) {
  if (map.controllerType != ControllerType::Joystick) return {};
  // A pad on its way out may already be gone from the devices; it counts as unknown then.
  const Controller* pad = Input::FindController(map.controllerType, map.controllerId);
  return ControlScheme::Current().HardwareGuid(pad ? pad->model : PadModel::Unknown);
}

}  // namespace

DECLARE(MapData) {
  // The stored name is given apart from the C++ one; changing it would change how records are
  // labelled.
  declare.StoredAs("Quorl.Input.InputMapStorageUtils+MapData");
  FIELDS(ControllerType, Xml, KnownActionIds, HardwareGuid);
}

DECLARE(PlayerData) {
  declare.StoredAs("Quorl.Input.InputMapStorageUtils+PlayerData");
  FIELDS(mapData);
}

PlayerData ExportPlayerData(int playerId) {
  PlayerData data;
  for (const auto& map : InputPlayer::Get(playerId).maps.All()) {
    if (!map->userAssignable) continue;
    data.mapData.push_back(
        {map->controllerType, ControlMapToXml(*map), knownActionIds, HardwareGuidOf(*map)});
  }
  return data;
}

bool ApplyPlayerData(int playerId, const PlayerData* data, std::string_view file) {
  MaybeInitialize();
  // No record is no failure: the maps in use stay, and the action ids have been gathered by now.
  if (!data) return true;
  bool whole = true;
  Log::Info("Applying player custom control maps");
  for (const MapData& map : data->mapData) {
    const ControllerType type = map.ControllerType;
    if (type == ControllerType::Joystick) Log::Info("Skipping Joystick data");
    if (type != ControllerType::Keyboard && type != ControllerType::Mouse) continue;
    if (!InputPlayer::Get(playerId).maps.LoadXml(type, 0, map.Xml)) {
      Log::Warning("{}: a stored control map is damaged and was left out", file);
      // A damaged map spoils the result but not the loop, so the records after it are still
      // loaded.
      whole = false;
    }
  }
  return whole;
}

void MaybeInitialize() {
  if (knownActionIds) return;
  knownActionIds = std::vector<int>(ControlScheme::Current().actions.size());
  // An action's id is its index in the scheme, so four actions give 0, 1, 2 and 3.
  std::iota(knownActionIds->begin(), knownActionIds->end(), 0);
}

}  // namespace skerwind::InputMapStorageUtils
