/*
 * Gives the game one shared save handler behind free functions. The handler is created at first
 * use and dropped in the reset phase, and requests to it pass through `Ask`, which runs them under
 * `Guarded`.
 */
#include "game/profile/queue/save_game_utilities.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/profile/queue/save_game_handler_core_platform.h"

namespace skerwind::SaveGameUtilities {
namespace {

// A static inside a function exists from the first call on, whatever the order in which other
// files' statics are built.
std::unique_ptr<ISaveGameHandler>& HandlerSlot() {
  static std::unique_ptr<ISaveGameHandler> handler;
  return handler;
}

const RegisterSystem kForgetRequests(Phase::Reset, [] { HandlerSlot().reset(); });

template <class Request>
auto Ask(Request request) {
  // This default is what the caller gets if the request ends before assigning: an empty list or a
  // null pointer.
  decltype(request()) result;
  Guarded("the save queue", [&] { result = request(); });
  return result;
}

}  // namespace

// A reset destroys the handler and the next call makes another, so the reference must not be kept
// across one.
ISaveGameHandler& Handler() {
  if (!HandlerSlot()) HandlerSlot() = std::make_unique<SaveGameHandlerCorePlatform>();
  return *HandlerSlot();
}

std::shared_ptr<SaveCallback> Save(std::string file, SharedBytes data,
                                   SaveCallback::Handler onComplete) {
  const auto results = Save({{std::move(file), std::move(data), std::move(onComplete)}});
  return results.empty() ? nullptr : results.front();
}

std::vector<std::shared_ptr<SaveCallback>> Save(std::vector<SaveRequest> requests) {
  return Ask([&] { return Handler().Save(std::move(requests)); });
}

std::shared_ptr<FileCallback> Load(std::string file, FileCallback::Handler onComplete,
                                   Action<const SharedBytes&> offThread) {
  const auto results = Load({{std::move(file), std::move(onComplete), std::move(offThread)}});
  if (!results.empty()) return results.front();
  // Unlike `Save`, this does not return null: the caller gets a failed callback. It is a fresh one
  // without `onComplete`, so its state has to be checked.
  auto failed = std::make_shared<FileCallback>();
  failed->SetState(CallbackState::Failed);
  return failed;
}

std::vector<std::shared_ptr<FileCallback>> Load(std::vector<LoadRequest> requests) {
  return Ask([&] { return Handler().Load(std::move(requests)); });
}

std::shared_ptr<SaveCallback> DeleteFile(const std::string& file) {
  return Ask([&] { return Handler().DeleteFile(file); });
}

std::shared_ptr<HeadersCallback> GetHeaders(int slots, HeadersCallback::Handler onComplete,
                                            HeaderConverter convert) {
  return Ask(
      [&] { return Handler().GetHeaders(slots, std::move(onComplete), std::move(convert)); });
}

}  // namespace skerwind::SaveGameUtilities
