#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/bytes.h"
#include "game/platform/core/callback.h"
#include "game/profile/records/save_game_object.h"

namespace skerwind {

/// The result of a save or a deletion.
using SaveCallback = Callback<int>;
inline constexpr int kSaveWritten = 0;
inline constexpr int kSaveWaiting = -1;
inline constexpr int kSaveReplaced = -2;  ///< By a later save of the same file.

/// A file's bytes, or none when there is no such file.
using FileCallback = Callback<SharedBytes>;

/// By slot; empty where there is no header.
using Headers = std::vector<std::shared_ptr<ISaveGameObject>>;
using HeadersCallback = Callback<Headers>;
/// Runs on the storage's worker, with the name of the file and what it holds.
using HeaderConverter =
    Delegate<std::shared_ptr<ISaveGameObject>(const std::string& file, const SharedBytes&)>;

struct SaveRequest {
  std::string file;
  SharedBytes data;  ///< None deletes the file.
  SaveCallback::Handler onComplete;
};

struct LoadRequest {
  std::string file;
  FileCallback::Handler onComplete;
  Action<const SharedBytes&> offThread;  ///< Runs on the thread that read the file.
};

/// Takes the profile's files to and from the storage. Every request returns at once, with results
/// in the order of its files, or with none when there is no storage to ask.
class ISaveGameHandler {
 public:
  virtual ~ISaveGameHandler() = default;

  virtual bool Saving() const = 0;
  virtual bool Loading() const = 0;
  /// Nothing is being saved or loaded, and nothing waits to be.
  virtual bool Idle() const { return !Saving() && !Loading(); }

  /// The files of one request are written in one pass.
  virtual std::vector<std::shared_ptr<SaveCallback>> Save(std::vector<SaveRequest> requests) = 0;
  virtual std::vector<std::shared_ptr<FileCallback>> Load(std::vector<LoadRequest> requests) = 0;
  virtual std::shared_ptr<SaveCallback> DeleteFile(const std::string& file) = 0;

  /// While one such request is pending, another gets the same result and is not called back.
  virtual std::shared_ptr<HeadersCallback> GetHeaders(int slots,
                                                      HeadersCallback::Handler onComplete,
                                                      HeaderConverter convert) = 0;
};

}  // namespace skerwind
