/*
 * Works out where the game's expansion file belongs on external storage and, when it is not there,
 * starts the downloader activity.
 */
#include "game/platform/android/android_obb_utils.h"

#include "engine/core/log.h"
#include "engine/host/services/android_bridge.h"

namespace skerwind::AndroidObbUtils {
namespace {

constexpr std::string_view ENV_MediaMounted = "mounted";
constexpr std::string_view PATH_Obb = "Android/obb";
constexpr int FLAG_NoAnimation = 0x10000;
constexpr const char* kDownloaderActivity = "org.skerwind.game.DownloaderActivity";
constexpr const char* kReturnActivityExtra = "org.skerwind.game.ReturnActivity";

}  // namespace

std::optional<std::string> GetExpansionFilePath() {
  const AndroidBridge& android = AndroidBridge::Current();
  if (android.externalStorageState != ENV_MediaMounted) return std::nullopt;
  // With storage at /sdcard, package a.b and version code 12, the path is
  // /sdcard/Android/obb/a.b/main.12.a.b.obb, so a new version code looks for a new file.
  const std::string folder =
      fmt::format("{0}/{1}/{2}", android.externalStoragePath, PATH_Obb, android.packageName);
  return fmt::format("{0}/main.{1}.{2}.obb", folder, android.versionCode, android.packageName);
}

void TryFetchObb() {
  AndroidBridge& android = AndroidBridge::Current();
  const std::optional<std::string> path = GetExpansionFilePath();
  if (path && android.ExternalFileExists(*path)) {
    Log::Info("OBB file exists at path: {}", *path);
    return;
  }
  // Reached also when the storage is not mounted and there is no path. The flag is set before the
  // downloader starts, so it tells of an attempt, not of a finished download.
  NewObbDownloaded = true;
  Log::Info("NO OBB FOUND AT PATH: {} - proceeding to download!", path.value_or(""));
  android.StartActivity({.activity = kDownloaderActivity,
                         .flags = FLAG_NoAnimation,
                         .extras = {{kReturnActivityExtra, android.activityClassName}}});
}

}  // namespace skerwind::AndroidObbUtils
