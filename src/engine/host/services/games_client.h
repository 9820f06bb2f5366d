#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/bytes.h"

namespace engine {

/// Stands in for a store's games service: sign-in, saved games and achievements.
///
/// Nobody can sign in until `accountFolder` names a folder, which then plays the service's side.
/// Main thread only. No request is answered inside its call: answers come as the next frame
/// begins, in the order asked.
class GamesClient {
 public:
  enum class Request { Configure, SignIn, Open, Read, Commit, Delete, Report, LoadAchievements };
  enum class Status { Success, NotSignedIn, Failed };
  enum class DataSource { CacheOrNetwork, NetworkOnly };
  enum class ConflictStrategy { UseUnmerged, UseLongestPlaytime };

  struct Configuration {
    bool savedGames = false;
    bool debugLog = false;  ///< Logs each request that fails.
  };

  /// What the service keeps beside a saved game's bytes.
  struct SavedGame {
    std::string name;
    std::string description;
    std::chrono::seconds playedTime{};
  };

  struct Achievement {
    std::string id;
    bool completed = false;
  };

  using SavedGameAnswer = std::function<void(Status, const SavedGame&)>;

  std::filesystem::path accountFolder;
  bool supported = true;  ///< The device has the games service.

  /// Returns true for a request that shall fail. The text is the name of the saved game or the
  /// achievement, and "silent" or "interactive" for a sign-in.
  std::function<bool(Request, std::string_view)> faultInjector;

  static GamesClient& Current();

  /// Throws when the client cannot start.
  void Configure(Configuration configuration);

  void Authenticate(bool silent, std::function<void(bool success)> answer);
  void SignOut() { signedIn = false; }
  bool IsSignedIn() const { return signedIn; }

  /// A name that was never saved opens as a saved game without bytes.
  void OpenSavedGame(std::string name, DataSource source, ConflictStrategy strategy,
                     SavedGameAnswer answer);
  void ReadSavedGame(SavedGame game, std::function<void(Status, Bytes)> answer);
  void CommitSavedGame(SavedGame game, SharedBytes bytes, SavedGameAnswer answer);
  void DeleteSavedGame(SavedGame game, SavedGameAnswer answer);

  /// At 100 percent the achievement is complete.
  void ReportProgress(std::string id, double percent, std::function<void(bool success)> answer);
  void LoadAchievements(std::function<void(std::vector<Achievement>)> answer);
  void ShowAchievements() const;

  /// Answers what has been asked. Each frame does this; so may one who waits without frames.
  void Update();

 private:
  bool IsFaulty(Request request, std::string_view subject) const;
  Status Serve(Request request, std::string_view subject, const std::function<void()>& work);
  Status ServeSavedGame(Request request, const std::string& name,
                        const std::function<void(const std::filesystem::path&)>& work);

  Configuration configuration;
  bool signedIn = false;
  std::vector<std::function<void()>> asked;
};

}  // namespace engine
