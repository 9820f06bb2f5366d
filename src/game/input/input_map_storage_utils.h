#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/input/controller.h"
#include "game/prelude.h"

/// Turns the player's own control maps into a record for the profile, and back.
namespace skerwind::InputMapStorageUtils {

struct MapData {
  REFLECT(MapData);

  engine::ControllerType ControllerType = engine::ControllerType::Keyboard;
  std::string Xml;
  /// Never read back. None until a record has been applied.
  std::optional<std::vector<int>> KnownActionIds;
  std::string HardwareGuid;  ///< Empty unless the map is a pad's.
};

struct PlayerData {
  REFLECT(PlayerData);

  std::vector<MapData> mapData;
};

/// Every map that players may change.
PlayerData ExportPlayerData(int playerId);

/// Puts back the keyboard and mouse maps of `data`, which may be null, as read from `file`. A
/// damaged map is logged with the file's name, and the one in use stays. False when a map was
/// damaged.
bool ApplyPlayerData(int playerId, const PlayerData* data, std::string_view file);

/// Gathers the ids of all actions, once.
void MaybeInitialize();

}  // namespace skerwind::InputMapStorageUtils
