#pragma once

#include "game/foundation/access/singleton.h"

namespace skerwind {

/// Lives in the main scene for the whole run. It brings in the other scenes, and knows when the
/// game is quitting.
class GameMaster : public Singleton<GameMaster> {
 public:
  REFLECT(GameMaster, Component);

  /// From the orderly quit on. Work that would be wasted then, such as keeping formations, skips.
  static bool IsApplicationQuitting() { return isApplicationQuitting; }

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  friend struct GameMasterReset;
  void OnApplicationQuit() { isApplicationQuitting = true; }

  static inline bool isApplicationQuitting = false;
};

}  // namespace skerwind
