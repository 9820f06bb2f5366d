/*
 * Forwards exceptions and clears to the shared Manager, and does nothing while that reference is
 * empty. It also registers the three components and the fields that they reflect.
 */
#include "game/foundation/debug/on_screen_debug_message.h"

namespace skerwind {

DECLARE(OnScreenDebugMessageBackground) {}

DECLARE(OnScreenDebugMessageDisplay) { FIELDS(Manager); }

DECLARE(OnScreenDebugMessageManager) { FIELDS(Display, Background); }

namespace OnScreenDebugMessage {

void AddException(const std::exception& exception, std::string_view prefix, float duration) {
  if (Manager) Manager->AddException(exception, prefix, duration);
}

void AddException(const DebugChannelGroup& group, int channel, float duration, EVerbosity verbosity,
                  const std::exception& exception, std::string_view prefix) {
  if (Manager) Manager->AddException(group, channel, duration, verbosity, exception, prefix);
}

void Clear(const DebugChannelGroup& group) {
  // The manager's default limits, kMinInt and kMaxInt, make this cover the whole group.
  if (Manager) Manager->Clear(group);
}

// One channel goes on as a range with equal ends, so both ends of a range count as part of it.
void Clear(const DebugChannelGroup& group, int channel) { Clear(group, channel, channel); }

void Clear(const DebugChannelGroup& group, int lowestChannel, int highestChannel) {
  if (Manager) Manager->Clear(group, lowestChannel, highestChannel);
}

}  // namespace OnScreenDebugMessage
}  // namespace skerwind
