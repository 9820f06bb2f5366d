#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/delegate.h"
#include "game/platform/core/base_user_info.h"
#include "game/prelude.h"

/// What the platform layer asks of the game.
namespace skerwind::Requests {

/// A question that every handler is asked, in the order added. The last answer counts. Any thread
/// may add and remove handlers.
template <class Answer, class... Args>
class Hook {
 public:
  using Handler = Delegate<Answer(Args...)>;

  void Add(Handler handler) {
    std::scoped_lock lock(mutex);
    handlers.push_back(std::move(handler));
  }

  void Remove(const Handler& handler) {
    std::scoped_lock lock(mutex);
    const auto found = std::find(handlers.rbegin(), handlers.rend(), handler);
    if (found != handlers.rend()) handlers.erase(found.base() - 1);
  }

  /// Gives `fallback` when there is no handler.
  Answer Ask(Answer fallback, Args... args) const {
    std::unique_lock lock(mutex);
    const std::vector<Handler> snapshot = handlers;
    lock.unlock();
    for (const Handler& handler : snapshot) {
      if (handler) fallback = handler(args...);
    }
    return fallback;
  }

 private:
  mutable std::mutex mutex;
  std::vector<Handler> handlers;
};

inline Hook<std::optional<std::string>, const std::string& /*key*/,
            const std::vector<std::string>& /*parameters*/>
    TextLocalise;

/// The game's translation of a term, or the term itself while nobody translates.
inline std::optional<std::string> GetTextLocalise(const std::string& key,
                                                  const std::vector<std::string>& parameters) {
  return TextLocalise.Ask(key, key, parameters);
}

/// Whether a voice connection to the user may be made.
inline Hook<bool, const BaseUserInfo& /*userInfo*/> VoiceConnectionAttempt;

/// Allowed while nobody answers.
inline bool GetVoiceConnectionAttemptResult(const BaseUserInfo& userInfo) {
  return VoiceConnectionAttempt.Ask(true, userInfo);
}

}  // namespace skerwind::Requests
