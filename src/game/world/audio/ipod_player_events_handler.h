#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

/// The device's own music player. On Linux and Android it is never found playing.
namespace IPodPlayerEventsBinding {

inline bool IsIPodPlaying() { return false; }
inline float HardwareVolume() { return 0; }

}  // namespace IPodPlayerEventsBinding

/// Watches the device's music player. Anywhere but on iOS it removes its own object.
class IPodPlayerEventsHandler : public Component {
 public:
  REFLECT(IPodPlayerEventsHandler, Component);

  static inline Event<bool> OnIPodPlayStateChanged;
  static inline Event<> OnIPodPlayStatusChecked;

  /// Makes the watcher if need be. Empty where it cannot live.
  static Ref<IPodPlayerEventsHandler> Instance();

  bool IsIPodPlaying() const { return isIPodPlaying; }
  void SetIPodPlaying(bool value);
  void CheckIPodState();

  void OnCreate() override;
  void OnStart() override;

  float updateDelay = 5;  ///< Seconds between checks.

 private:
  Routine<> KeepChecking();
  void OnSuspend(bool suspended);

  bool isIPodPlaying = false;
};

}  // namespace skerwind
