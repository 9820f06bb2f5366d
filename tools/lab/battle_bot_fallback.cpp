#include "engine/core/log.h"
#include "lab/battle_player.h"

namespace lab {

/// Until the computer player is linked in, "--player bot" plays as an idle player and says so.
/// The computer player's own definition replaces this one.
[[gnu::weak]] std::unique_ptr<BattlePlayer> MakeBotPlayer(uint32_t seed) {
  engine::Log::Warning("The computer player is missing; the battle is played idle");
  return MakeIdlePlayer();
}

}  // namespace lab
