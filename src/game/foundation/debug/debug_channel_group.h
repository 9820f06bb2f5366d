#pragma once

#include <string>
#include <utility>

namespace skerwind {

enum class EVerbosity { Quiet, Minimal, Normal, Verbose };

/// A named group of on-screen debug channels, as a rule one for each manager class.
class DebugChannelGroup {
 public:
  explicit DebugChannelGroup(std::string name, EVerbosity verbosity = EVerbosity::Quiet,
                             int autoChannelBase = 0)
      : Name(std::move(name)), Verbosity(verbosity), nextChannel(autoChannelBase) {}

  /// Hands out a new channel each time, counting up from the base.
  int AutoChannel() { return nextChannel++; }
  void SetAutoChannel(int channel) { nextChannel = channel; }
  /// Lets the group stand where a channel is wanted.
  operator int() { return AutoChannel(); }
  /// A group that is there is true, and testing it hands out no channel.
  explicit operator bool() const { return true; }

  std::string Name;
  EVerbosity Verbosity;

 private:
  int nextChannel;
};

}  // namespace skerwind
