/*
 * Offers an on-screen message log whose receiving end is empty. The free functions pass their
 * arguments to the shared Manager when it is set, and its methods have empty bodies. The Add
 * without a color ends sooner, in an empty body of its own. The manager refers to its display and
 * background, and the display refers back to the manager.
 */
#pragma once

#include <exception>
#include <string_view>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "game/foundation/debug/debug_channel_group.h"
#include "game/prelude.h"

namespace skerwind {

// Declared ahead because the display and the manager refer to each other.
class OnScreenDebugMessageManager;

/// The panel behind the messages.
class OnScreenDebugMessageBackground : public Component {
 public:
  REFLECT(OnScreenDebugMessageBackground, Component);
};

/// The place where the messages would be written.
class OnScreenDebugMessageDisplay : public Component {
 public:
  REFLECT(OnScreenDebugMessageDisplay, Component);

  Ref<OnScreenDebugMessageManager> Manager;
};

/// Receives the messages. This game shows none, so it drops them.
class OnScreenDebugMessageManager : public Component {
 public:
  REFLECT(OnScreenDebugMessageManager, Component);

  // The format is never read, so one that does not match its arguments raises no error.
  void AddMessage(const DebugChannelGroup& group, int channel, float duration, EVerbosity verbosity,
                  Color color, std::string_view format, const auto&... arguments) {}
  void AddException(const std::exception& exception, std::string_view prefix, float duration) {}
  void AddException(const DebugChannelGroup& group, int channel, float duration,
                    EVerbosity verbosity, const std::exception& exception,
                    std::string_view prefix) {}
  // The default limits span the whole int range, so a call with just a group means all its
  // channels.
  void Clear(const DebugChannelGroup& group, int lowestChannel = kMinInt,
             int highestChannel = kMaxInt) {}

  Ref<OnScreenDebugMessageDisplay> Display;
  Ref<OnScreenDebugMessageBackground> Background;
};

/// The front for on-screen debug messages. Nothing is formatted or shown, so calls are free.
namespace OnScreenDebugMessage {

inline Color DefaultColor = kWhite;
// Inline, so all source files share one reference. It starts empty, and the functions that use it
// test it first.
inline Ref<OnScreenDebugMessageManager> Manager;

/// `duration` is in seconds.
void Add(const DebugChannelGroup& group, int channel, float duration, EVerbosity verbosity,
         std::string_view format, const auto&... arguments) {}
// A Color in fifth place selects this overload, and text there selects the one above. Arguments
// are still evaluated at the call, so costly ones take their time even though nothing is shown.
void Add(const DebugChannelGroup& group, int channel, float duration, EVerbosity verbosity,
         Color color, std::string_view format, const auto&... arguments) {
  if (Manager)
    Manager->AddMessage(group, channel, duration, verbosity, color, format, arguments...);
}

void AddException(const std::exception& exception, std::string_view prefix, float duration);
void AddException(const DebugChannelGroup& group, int channel, float duration, EVerbosity verbosity,
                  const std::exception& exception, std::string_view prefix);

void Clear(const DebugChannelGroup& group);
void Clear(const DebugChannelGroup& group, int channel);
// The limits are passed on as given, without a check that the lowest comes first.
void Clear(const DebugChannelGroup& group, int lowestChannel, int highestChannel);

}  // namespace OnScreenDebugMessage
}  // namespace skerwind
