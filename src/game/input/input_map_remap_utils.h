#pragma once

#include <optional>

#include "engine/core/routine.h"
#include "engine/input/input_player.h"
#include "game/prelude.h"

/// What the screen that remaps keys needs.
namespace skerwind::InputMapRemapUtils {

enum class ConflictType {
  None = 0,
  Soft = 1,  ///< The key is bound elsewhere in the same map.
  Hard = 2,  ///< The key is bound in another map.
  Both = Soft | Hard,
};

struct PolledKey {
  ControlBinding assignment;  ///< For `ControlMap::ReplaceOrCreate`.
  ConflictType conflict = ConflictType::None;
};

/// The first key that went down in this frame, as a replacement for `elementMap`. Nothing when no
/// key did, or when there is no such binding.
std::optional<PolledKey> PollForKey(const InputPlayer& player, const BindingRef& elementMap,
                                    int actionId);

/// From the next frame on, waits for a key and binds it whatever it conflicts with.
Routine<> PollForKeyRoutine(const InputPlayer& player, BindingRef elementMap, int actionId);

ConflictType HasConflict(const InputPlayer& player, const BindingRef& elementMap);
/// What the conflicts would be with `assignment` in place of `elementMap`.
ConflictType HasConflict(const InputPlayer& player, const BindingRef& elementMap,
                         const ControlBinding& assignment);

/// The first keyboard binding of that side of an action; only an axis has a negative side.
BindingRef GetActionElementMap(const InputPlayer& player, int actionId, Pole pole);

void SetDefaults(InputPlayer& player);

}  // namespace skerwind::InputMapRemapUtils
