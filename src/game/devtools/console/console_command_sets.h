#pragma once

namespace skerwind::ConsoleCommandSets {

// The game's commands, each set beside the part of the game it belongs to.
void AddCampaignCommands();
void AddLevelCommands();
void AddInterfaceCommands();
/// Every developer setting as "Debug." and its label without spaces.
void AddDebugSettingCommands();

}  // namespace skerwind::ConsoleCommandSets
