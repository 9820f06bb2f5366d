/*
 * Answers requests from a folder on disk. Sign-in, saved-game and achievement requests are queued
 * in `asked` as closures, and the system registered for Phase::Begin runs them through Update.
 * File work goes through Serve, which checks the sign-in, then the fault injector, and turns a
 * file error into a status. Arguments are copied when a request is made, but the account folder,
 * sign-in and configuration are read when it is answered.
 */
#include "engine/host/services/games_client.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/host/file_system.h"

namespace engine {
namespace {

using Path = std::filesystem::path;

constexpr const char* kSavedGamesFolder = "SavedGames";
constexpr const char* kAchievementsFolder = "Achievements";
constexpr double kCompletePercent = 100;

// Before scenes finish loading, so that what they ask is answered in the frame after.
const RegisterSystem kAnswer(Phase::Begin, [] { GamesClient::Current().Update(); }, -1);
// Queued requests are dropped unanswered, along with the sign-in, the configuration and the fault
// injector.
const RegisterSystem kForgetClient(Phase::Reset, [] { GamesClient::Current() = {}; });

}  // namespace

GamesClient& GamesClient::Current() {
  static GamesClient client;
  return client;
}

void GamesClient::Configure(Configuration wanted) {
  if (IsFaulty(Request::Configure, {})) Fail("the games client cannot start");
  configuration = wanted;
}

void GamesClient::Authenticate(bool silent, std::function<void(bool)> answer) {
  asked.push_back([=, this] {
    const bool refused = IsFaulty(Request::SignIn, silent ? "silent" : "interactive");
    const bool success = supported && !accountFolder.empty() && !refused;
    // A refused attempt answers false but does not end an earlier sign-in.
    signedIn = signedIn || success;
    answer(success);
  });
}

void GamesClient::OpenSavedGame(std::string name, DataSource, ConflictStrategy,
                                SavedGameAnswer answer) {
  // Opening runs no file work, and the answered game has only its name: the description is empty
  // and the played time zero.
  asked.push_back(
      [=, this] { answer(ServeSavedGame(Request::Open, name, [](const Path&) {}), {name}); });
}

void GamesClient::ReadSavedGame(SavedGame game, std::function<void(Status, Bytes)> answer) {
  asked.push_back([=, this] {
    Bytes bytes;
    const Status status = ServeSavedGame(Request::Read, game.name, [&](const Path& file) {
      // Where there is nothing to read, the answer is still Success, with no bytes.
      bytes = FileSystem::Read(file).value_or(Bytes{});
    });
    answer(status, std::move(bytes));
  });
}

void GamesClient::CommitSavedGame(SavedGame game, SharedBytes bytes, SavedGameAnswer answer) {
  asked.push_back([=, this] {
    const auto write = [&](const Path& file) { FileSystem::Replace(file, *bytes); };
    answer(ServeSavedGame(Request::Commit, game.name, write), game);
  });
}

void GamesClient::DeleteSavedGame(SavedGame game, SavedGameAnswer answer) {
  asked.push_back(
      [=, this] { answer(ServeSavedGame(Request::Delete, game.name, FileSystem::Remove), game); });
}

void GamesClient::ReportProgress(std::string id, double percent, std::function<void(bool)> answer) {
  asked.push_back([=, this] {
    const Status status = Serve(Request::Report, id, [&] {
      // Partial progress is accepted but not stored: 99.5 answers true and leaves no file.
      if (percent < kCompletePercent) return;
      // The file is empty; its name is the whole record, which LoadAchievements reads back as the
      // id.
      FileSystem::Replace(accountFolder / kAchievementsFolder / id, {});
    });
    answer(status == Status::Success);
  });
}

void GamesClient::LoadAchievements(std::function<void(std::vector<Achievement>)> answer) {
  asked.push_back([=, this] {
    std::vector<Achievement> achievements;
    Serve(Request::LoadAchievements, {}, [&] {
      const Path folder = accountFolder / kAchievementsFolder;
      // The iterator would throw for a missing folder, which is the normal state until a first
      // achievement completes.
      if (!std::filesystem::exists(folder)) return;
      for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        achievements.push_back({entry.path().filename().string(), true});
      }
    });
    answer(std::move(achievements));
  });
}

void GamesClient::ShowAchievements() const { Log::Info("Games service: show the achievements"); }

void GamesClient::Update() {
  // Taking the queue out first lets an answer ask again: its request lands in the new, empty queue
  // and waits for the next Update.
  const auto answers = std::exchange(asked, {});
  for (const auto& answer : answers) Guarded("an answer of the games service", answer);
}

bool GamesClient::IsFaulty(Request request, std::string_view subject) const {
  return faultInjector && faultInjector(request, subject);
}

GamesClient::Status GamesClient::Serve(Request request, std::string_view subject,
                                       const std::function<void()>& work) {
  if (!signedIn) return Status::NotSignedIn;
  if (IsFaulty(request, subject)) return Status::Failed;
  try {
    // std::filesystem's errors derive from std::system_error, so they end as Failed; exceptions of
    // other kinds pass on to Update.
    work();
    return Status::Success;
  } catch (const std::system_error& error) {
    if (configuration.debugLog) Log::Warning("Games service: {}", error.what());
    return Status::Failed;
  }
}

GamesClient::Status GamesClient::ServeSavedGame(Request request, const std::string& name,
                                                const std::function<void(const Path&)>& work) {
  // This comes before the sign-in check, so with saved games off the answer is Failed even when
  // nobody is signed in.
  if (!configuration.savedGames) return Status::Failed;
  return Serve(request, name, [&] { work(accountFolder / kSavedGamesFolder / name); });
}

}  // namespace engine
