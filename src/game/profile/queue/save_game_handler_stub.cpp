/*
 * Answers every request on the spot without touching storage: saves and deletions report success,
 * loads report no file, and headers come back empty. `Completed` builds each finished callback, so
 * completions belong to the call that made the request.
 */
#include "game/profile/queue/save_game_handler_stub.h"

#include "engine/core/log.h"

namespace skerwind {
namespace {

template <class T>
std::shared_ptr<Callback<T>> Completed(T result, typename Callback<T>::Handler onComplete) {
  auto callback = std::make_shared<Callback<T>>();
  callback->SetResult(std::move(result));
  callback->SetOnComplete(std::move(onComplete));
  // The state comes last, so that the result and the handler are in place when it turns to
  // complete.
  callback->SetState(CallbackState::Complete);
  return callback;
}

}  // namespace

void SaveGameHandlerStub::LogCall(std::string_view operation, const std::string& file) const {
  if (verbose) Log::Info("SaveGameHandlerStub.{}(\"{}\");", operation, file);
}

std::vector<std::shared_ptr<SaveCallback>> SaveGameHandlerStub::Save(
    std::vector<SaveRequest> requests) {
  std::vector<std::shared_ptr<SaveCallback>> results;
  for (const SaveRequest& request : requests) {
    // The logged name depends on the size of the batch: one request logs as "Save", two or more as
    // "Saveheader".
    LogCall(requests.size() == 1 ? "Save" : "Saveheader", request.file);
    results.push_back(Completed(kSaveWritten, request.onComplete));
  }
  return results;
}

std::vector<std::shared_ptr<FileCallback>> SaveGameHandlerStub::Load(
    std::vector<LoadRequest> requests) {
  for (const LoadRequest& request : requests) {
    LogCall("Load", request.file);
    // Null stands for a file that does not exist. This loop finishes before the next begins, so
    // every off-thread step precedes the first completion.
    request.offThread(nullptr);
  }
  std::vector<std::shared_ptr<FileCallback>> results;
  for (const LoadRequest& request : requests) {
    results.push_back(Completed(SharedBytes(), request.onComplete));
  }
  return results;
}

std::shared_ptr<SaveCallback> SaveGameHandlerStub::DeleteFile(const std::string& file) {
  LogCall("DeleteFile", file);
  return Completed(kSaveWritten, {});
}

std::shared_ptr<HeadersCallback> SaveGameHandlerStub::GetHeaders(
    int slots, HeadersCallback::Handler onComplete, HeaderConverter) {
  if (verbose) Log::Info("SaveGameHandlerStub.GetHeaders();");
  // Three slots give a list of three empty entries; the converter is not run.
  return Completed(Headers(slots), std::move(onComplete));
}

}  // namespace skerwind
