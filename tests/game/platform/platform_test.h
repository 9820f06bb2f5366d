#pragma once

#include "engine/host/services/games_client.h"
#include "game/platform/android/android_manager.h"
#include "support/engine_test.h"
#include "support/temporary_folder.h"

namespace skerwind {

SharedBytes BytesOf(std::string_view text);

/// A data folder of its own, and a record of what the storage announces.
class PlatformTest : public test::EngineTest {
 protected:
  PlatformTest();
  ~PlatformTest() override;

  /// Sets the platform up as the title screen does, and waits for the first sign-in answer.
  void StartPlatform();
  /// The same with a games service that lets the player in.
  void StartSignedIn();

  static AndroidManager& Manager();

  /// Runs frames until no pass is running: the storage is ready, or a question is open.
  void Settle();

  void Save(const std::string& file, std::string_view text);
  /// The file's text in the storage's table, or "none".
  static std::string InTable(const std::string& file);
  /// The same on the disk.
  std::string OnDisk(const std::string& file) const;
  std::string InCloud(const std::string& file) const;

  /// The open question, or the empty text.
  static std::string Question();
  /// Answers the open question, which must be `question`, and settles.
  void Answer(const std::string& question, bool yes);

  /// What has been announced since the last call, such as "saved a b".
  std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

  test::TemporaryFolder folder;
  /// Owns the test's listeners, which end with it.
  std::shared_ptr<int> listener = std::make_shared<int>();
  std::vector<std::string> events;
};

}  // namespace skerwind
