#pragma once

#include "game/profile/queue/save_game_handler.h"

namespace skerwind {

/// A handler that keeps nothing: every request has completed by the time that it returns.
class SaveGameHandlerStub : public ISaveGameHandler {
 public:
  /// A verbose one logs each call.
  explicit SaveGameHandlerStub(bool verbose = false) : verbose(verbose) {}

  bool Saving() const override { return false; }
  bool Loading() const override { return false; }
  std::vector<std::shared_ptr<SaveCallback>> Save(std::vector<SaveRequest> requests) override;
  std::vector<std::shared_ptr<FileCallback>> Load(std::vector<LoadRequest> requests) override;
  std::shared_ptr<SaveCallback> DeleteFile(const std::string& file) override;
  std::shared_ptr<HeadersCallback> GetHeaders(int slots, HeadersCallback::Handler onComplete,
                                              HeaderConverter convert) override;

 private:
  void LogCall(std::string_view operation, const std::string& file) const;

  bool verbose;
};

}  // namespace skerwind
