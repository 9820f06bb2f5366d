#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/math/ordered_map.h"
#include "game/platform/events/platform_events.h"

namespace skerwind {

/// Named files, kept in a table in memory and written to or read from some store in passes. One
/// pass runs at a time; behind it one save and one load can wait, in the order asked. Results come
/// as `PlatformEvents`, and a failed pass becomes a question to the player.
///
/// A name without bytes stands for a file that the next save deletes. Operations that take `safe`
/// refuse, when it is set, while the storage is busy.
class BaseStorage : public Component {
 public:
  // The questions after a failure. The platform set-up keeps them translated.
  static inline std::string LOCALCONTINUEWITHOUTSAVINGMESSAGE = "CONTINUE WITHOUT SAVING?";
  static inline std::string LOCALCANCELSAVEMESSAGE = "CANCEL SAVING?";
  static inline std::string LOCALRETRYSAVEMESSAGE = "RETRY SAVING?";
  static inline std::string LOCALRETRYLOADMESSAGE = "RETRY LOADING?";
  static inline std::string LOCALCONTINUEWITHOUTLOADINGMESSAGE = "CONTINUE WITHOUT LOADING?";

  /// No pass is running or waiting, and no question is open.
  bool IsReady() const { return hasCompleted; }
  /// The store is being worked on at this moment.
  virtual bool IsBusy() const = 0;
  virtual bool IsSaving() const { return false; }
  virtual bool IsLoading() const { return false; }

  /// While it is set, saves and loads complete in the next frame without touching the store.
  bool StorageDisabled() const { return storageDisabled; }
  void SetStorageDisabled(bool value) { storageDisabled = value; }

  /// Puts the first `amount` bytes (0: all) in the table, for the next save to write.
  bool AddSaveData(const std::string& file, SharedBytes data, int amount, bool copy, bool safe);
  /// The same for a text, as UTF-16.
  bool AddSaveData(const std::string& file, std::string_view text, bool safe);
  /// Writes out every name that was changed since it was last written.
  void StartSaveData();

  /// Reads these files into the table; without a list, all that the storage data names.
  void StartLoadData(const std::optional<FileNames>& files);
  /// Returns the number of bytes, or 0 without touching `data`. Any thread may call it.
  int GetLoadedData(const std::string& file, SharedBytes& data, bool copy, bool safe) const;
  /// Returns the number of UTF-16 code units.
  int GetLoadedData(const std::string& file, std::string& text, bool safe) const;
  /// The names that have bytes. Nothing while busy or while the table is empty.
  std::optional<FileNames> LoadedFiles() const;
  /// The number of bytes; 0 while busy.
  int HasData(const std::string& file) const;

  /// Drops a name from the table, unless it still has to be written.
  void Forget(const std::string& file);

 protected:
  enum class Pass { Save, Load };

  /// Starts to write the names of `GetFiles`. The pass ends with `EndPass`.
  virtual void SaveData() = 0;
  /// Starts to read the names of `GetLoadFiles`. The pass ends with `EndPass`.
  virtual void LoadData() = 0;

  /// Raises the pass's started event.
  static void AnnounceStart(Pass pass);
  /// On the main thread, once the storage is busy no more.
  void EndPass(Pass pass, bool failed);

  // For any thread.
  FileNames GetFiles() const;
  FileNames GetLoadFiles() const;
  SharedBytes GetData(const std::string& file) const;
  /// Takes what the store holds under a name, null if nothing, and announces the name's bytes.
  /// Bytes that still have to be written are newer than the store's, and stay.
  void LogicAddData(const std::string& file, SharedBytes data);
  void RemoveUnused();

 private:
  void Request(Pass pass);
  void BecomeReady();
  void BeginWaitingPass();
  void Attempt(Pass pass);
  void CompleteSaveData();
  void CompleteLoadData();

  void AskToRetrySaving();
  void AskToCancelSaving();
  void CancelSaving();
  void AskToRetryLoading();
  void AskToContinueWithoutLoading();
  void AskToContinueWithoutSaving();
  void ContinueWithoutLoading(bool disableStorage);
  bool Ask(const std::string& question, Action<> yes, Action<> no);

  bool hasCompleted = true;
  bool storageDisabled = false;
  std::deque<Pass> waitingPasses;
  FileNames wantedFiles;  ///< For the next load.

  mutable std::mutex locker;  ///< Guards the members below.
  OrderedMap<std::string, SharedBytes> storedData;
  FileNames dirtyFiles;    ///< Changed and not yet written, in the order of their first change.
  FileNames changedAgain;  ///< Those of them that the running save may have missed.
  FileNames loadFiles;     ///< Of the running load.
};

}  // namespace skerwind
