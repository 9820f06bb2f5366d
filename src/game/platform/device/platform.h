#pragma once

#include "engine/core/enum_names.h"
#include "engine/core/shared_event.h"
#include "engine/host/device.h"
#include "game/prelude.h"

namespace skerwind {

/// Kinds of device, a bit each, and groups of them.
enum class EPlatform {
  Windows = 1 << 0,
  Mac = 1 << 1,
  Linux = 1 << 2,
  AndroidPhone = 1 << 3,
  IOSPhone = 1 << 4,
  PS4 = 1 << 5,
  XboxOne = 1 << 6,
  SwitchHandheld = 1 << 7,
  SwitchConsole = 1 << 8,
  AndroidTablet = 1 << 9,
  IOSTablet = 1 << 10,

  PC = Windows | Mac | Linux,
  Phone = AndroidPhone | IOSPhone,
  Switch = SwitchHandheld | SwitchConsole,
  Console = PS4 | XboxOne | Switch,
  Android = AndroidPhone | AndroidTablet,
  IOS = IOSPhone | IOSTablet,
  Tablet = AndroidTablet | IOSTablet,
  Mobile = Phone | Tablet,
  Touchscreen = Mobile | SwitchHandheld,
  Antialiased = PC | PS4 | XboxOne,
};
REFLECT_ENUM(EPlatform, Windows, Mac, Linux, AndroidPhone, IOSPhone, PS4, XboxOne, SwitchHandheld,
             SwitchConsole, AndroidTablet, IOSTablet, PC, Phone, Switch, Console, Android, IOS,
             Tablet, Mobile, Touchscreen, Antialiased);

constexpr EPlatform operator|(EPlatform a, EPlatform b) {
  return static_cast<EPlatform>(static_cast<int>(a) | static_cast<int>(b));
}

/// Which kind of device the game runs on.
class Platform {
 public:
  /// An event that holds each handler once, however often it is added.
  class UpdateEvent : private SharedEvent<> {
   public:
    template <class... Parts>
    void Add(const Parts&... handler) {
      AddOnce(Handler(handler...));
    }
    using SharedEvent::Remove;
    using SharedEvent::operator();
  };

  /// For those who choose by platform. It is never raised, as the platform never changes.
  static inline UpdateEvent onPlatformUpdated;

  /// One bit. It is settled at first use, which must be on the main thread.
  static EPlatform Current();

  /// True when the platform is among those of `mask`.
  static bool Is(EPlatform mask);

  /// Whether the screen, as it is now, measures at least 8.3 inches across.
  static bool IsTablet();

  static EPlatform GetPlatform(HostPlatform host);
};

}  // namespace skerwind
