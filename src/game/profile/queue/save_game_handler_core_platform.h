#pragma once

#include <deque>
#include <map>
#include <mutex>

#include "game/platform/events/platform_events.h"
#include "game/profile/queue/save_game_handler.h"

namespace skerwind {

/// Queues requests in order, and hands them to the platform's storage a batch at a time: a run of
/// saves becomes one write pass, and a run of loads one read pass.
class SaveGameHandlerCorePlatform : public ISaveGameHandler {
 public:
  SaveGameHandlerCorePlatform();
  ~SaveGameHandlerCorePlatform() override;

  bool Saving() const override;
  bool Loading() const override;
  bool Idle() const override;
  std::vector<std::shared_ptr<SaveCallback>> Save(std::vector<SaveRequest> requests) override;
  std::vector<std::shared_ptr<FileCallback>> Load(std::vector<LoadRequest> requests) override;
  std::shared_ptr<SaveCallback> DeleteFile(const std::string& file) override;
  std::shared_ptr<HeadersCallback> GetHeaders(int slots, HeadersCallback::Handler onComplete,
                                              HeaderConverter convert) override;

 private:
  struct LoadCallback;
  struct LoadMetaCallback;

  /// Exactly one of the two callbacks is set.
  struct WaitingAction {
    std::string file;
    SharedBytes data;
    std::shared_ptr<SaveCallback> save;
    std::shared_ptr<LoadCallback> load;
  };

  void StartIfIdle();
  void DoNextAction();
  void SendSaves();
  void SendLoads();
  void AddSaveCallback(const std::string& file, std::shared_ptr<SaveCallback> callback);
  void AddLoadCallback(const std::string& file, std::shared_ptr<LoadCallback> callback);
  void CompleteMetaLoad(FileCallback& callback);

  void OnOffMainThreadDataLoaded(const std::string& file, const SharedBytes& data);
  void OnLoadFilesComplete(const FileNames& files);
  void OnSaveFilesComplete(const FileNames& files);
  void OnSaveLoadFail(bool wasSaving);

  std::deque<WaitingAction> todoQueue;
  std::map<std::string, std::shared_ptr<SaveCallback>> waitingSaves;
  std::mutex loadsLock;  ///< The storage's worker looks into `waitingLoads`.
  std::map<std::string, std::shared_ptr<LoadCallback>> waitingLoads;
  int metaReturnCounter = 0;
  std::shared_ptr<HeadersCallback> waitingMeta;
};

}  // namespace skerwind
