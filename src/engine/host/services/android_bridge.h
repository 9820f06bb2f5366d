#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

/// A request that Android start a screen.
struct Intent {
  std::string activity;  ///< Full class name of the screen.
  int flags = 0;
  std::map<std::string, std::string> extras;
};

/// Stands in for the Android runtime: it answers from its fields and keeps the intents it is given.
struct AndroidBridge {
  std::string externalStorageState = "mounted";
  std::string externalStoragePath = "/sdcard";
  std::string packageName = "org.skerwind.game";
  int versionCode = 1;
  std::string activityClassName = "org.skerwind.game.GameActivity";
  bool storeFilesDelivered = true;  ///< The store has put its files on the external storage.
  std::vector<Intent> startedActivities;

  static AndroidBridge& Current();

  bool ExternalFileExists(const std::string& path) const;
  void StartActivity(Intent intent);
};

}  // namespace engine
