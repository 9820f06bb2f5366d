/*
 * Holds the one registered manager and the actions waiting for its next update. OnCreate registers
 * it, AddToNextUpdate collects actions under `lockSend`, and Update takes the whole batch and runs
 * it after releasing the lock. Default services that answer by event use the same queue, so their
 * events follow the call. On quit, updates go on until the storage is at rest or the wait runs
 * out, and then Shutdown unregisters the manager and further actions are refused.
 */
#include "game/platform/core/base_platform_manager.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/core/world.h"
#include "engine/host/services/web.h"
#include "game/platform/core/platform_log.h"

namespace skerwind {
namespace {

using namespace std::chrono_literals;

constexpr auto kLongestWaitAtQuit = 5s;
constexpr auto kPollIntervalAtQuit = 1ms;

/// Guards the queue, and keeps the manager registered while a worker adds to it.
std::recursive_mutex lockSend;
std::atomic<BasePlatformManager*> instance = nullptr;

bool initialized = false;
bool initializedPlatformAPI = false;
bool gameSetup = false;

// `initialized` is not cleared here, since Shutdown does that through SetInitialized.
const RegisterSystem kForgetRun(Phase::Reset, [] { initializedPlatformAPI = gameSetup = false; });

// Catches whatever an action throws, so that the rest of the batch still runs.
void RunQueuedAction(const Action<>& action) {
  try {
    action();
  } catch (const std::exception& exception) {
    platform::Debug::LogError("[BASE] Next Update Exception | Message: {0} | Site: {1}",
                              ShortTypeName(typeid(exception)) + ": " + exception.what(),
                              "a queued action");
  } catch (...) {
    platform::Debug::LogError("[BASE] Next Update Exception | Message: {0} | Site: {1}",
                              "an unknown error", "a queued action");
  }
}

}  // namespace

DECLARE(BasePlatformManager) { FIELDS(webAddress); }

BasePlatformManager* BasePlatformManager::Instance() { return instance; }

bool BasePlatformManager::Initialized() { return initialized; }

void BasePlatformManager::SetInitialized(bool value) {
  initialized = value;
  if (value) PlatformEvents::PlatformInitialized();
}

bool BasePlatformManager::InitializedPlatformAPI() { return initializedPlatformAPI; }

void BasePlatformManager::MarkPlatformAPIInitialized() { initializedPlatformAPI = true; }

bool BasePlatformManager::GameSetup() { return gameSetup; }

void BasePlatformManager::StartGame() {
  // The flag is set even when there is no manager, so a repeated call raises nothing until
  // StopGame or a reset clears it.
  if (std::exchange(gameSetup, true) || !Instance()) return;
  Instance()->OnPreGameStart();
  PlatformEvents::GameSetup();
}

void BasePlatformManager::StopGame() { gameSetup = false; }

void BasePlatformManager::OnCreate() {
  if (Instance()) {
    platform::Debug::LogError("[CorePlatform] CorePlatform Has Aready Been Set!!!");
    return;
  }
  instance = this;
  World::onQuit.Add(this, &BasePlatformManager::OnQuit);
  // A quit waits while the storage is busy or asks about a failure, so that a save that fails as
  // the player closes the game is still put to them; once the quit has begun there are no frames
  // left to ask in.
  World::HoldQuitWhile([] {
    const BasePlatformManager* manager = Instance();
    return manager && !manager->IsStorageReady();
  });
}

bool BasePlatformManager::AddToNextUpdate(Action<> action) {
  std::scoped_lock lock(lockSend);
  if (!Instance()) return false;
  Instance()->callNextUpdate.push_back(std::move(action));
  return true;
}

void BasePlatformManager::Update() {
  std::unique_lock lock(lockSend);
  // Runs before the batch is taken, so an action added in here still runs in this update. The lock
  // is already held, which is why the mutex has to be recursive.
  PlatformUpdate();
  // Emptying the queue first means that an action which adds another leaves it for the next
  // update, and running the batch unlocked keeps other threads from waiting on it.
  const std::vector<Action<>> callThisUpdate = std::exchange(callNextUpdate, {});
  lock.unlock();
  for (const Action<>& action : callThisUpdate) RunQueuedAction(action);
}

void BasePlatformManager::AddBlocker(std::string key) {
  // A key is held once however often it is added, so a single RemoveBlocker releases it.
  if (std::ranges::find(blockers, key) == blockers.end()) blockers.push_back(std::move(key));
  unblockPending = false;
}

void BasePlatformManager::RemoveBlocker(std::string_view key) {
  std::erase(blockers, key);
  if (IsLoadBlocked()) return;
  unblockPending = true;
  // The event waits for the next update, and a blocker added in between cancels it: remove "a",
  // add "b", and the recheck finds `unblockPending` false. Two removals before that update queue
  // two rechecks, but the first takes the flag, so only one event is raised.
  AddToNextUpdate({this, &BasePlatformManager::RecheckBlockComplete});
}

void BasePlatformManager::RecheckBlockComplete() {
  if (std::exchange(unblockPending, false) && !IsLoadBlocked()) {
    PlatformEvents::PlatformLoadUnblocked();
  }
}

void BasePlatformManager::OnQuit() {
  quitting = true;
  // Has to come before Shutdown, because completions that go through AddToNextUpdate are dropped
  // once no manager is registered.
  FinishQueuedSaves();
  Shutdown();
}

void BasePlatformManager::FinishQueuedSaves() {
  // Each completion starts the next batch, so the storage is not seen at rest until the last has
  // ended or one has failed. The wait is for the disk, which knows nothing of the game's clock.
  const auto deadline = std::chrono::steady_clock::now() + kLongestWaitAtQuit;
  while ((IsLocalSaving() || IsLocalLoading()) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kPollIntervalAtQuit);
    KeepServicesAnswering();
    Update();
  }
}

void BasePlatformManager::Shutdown() {
  std::scoped_lock lock(lockSend);
  // A second manager that OnCreate turned away must not unregister the first when it is destroyed.
  // This also makes the OnDestroy that follows a quit do nothing.
  if (Instance() != this) return;
  instance = nullptr;
  SetInitialized(false);
  platform::Debug::LogWarning("[CorePlatform] Shutdown");
}

int BasePlatformManager::Load(const std::string& file, SharedBytes& data, bool copy,
                              bool safe) const {
  data = nullptr;
  return 0;
}

void BasePlatformManager::LoadSavedData(const std::optional<FileNames>& files) {
  AddToNextUpdate([] { PlatformEvents::LoadLocalComplete(); });
}

bool BasePlatformManager::UpdateFriendsList() {
  AddToNextUpdate([] { PlatformEvents::FriendsListUpdated(nullptr); });
  return true;
}

void BasePlatformManager::UpdateOnlinePermistion(int controller) {
  AddToNextUpdate([=] { PlatformEvents::OnlineCheckComplete(controller, TryOnlineResult::PASS); });
}

void BasePlatformManager::ClearPresence() {
  SetRichPresenceDetails({}, {});
  SetRichPresenceStatus({});
  SetRichPresenceLargeImage({});
  SetRichPresenceSmallImage({});
}

bool BasePlatformManager::IsAchievementUnlocked(const std::vector<std::string>& names) const {
  // An empty list counts as unlocked.
  return std::ranges::all_of(
      names, [this](std::string_view name) { return name.empty() || IsAchievementUnlocked(name); });
}

void BasePlatformManager::ShowWebsite(std::string_view address) { Web::OpenAddress(address); }

bool BasePlatformManager::GetLobbyInfo(LobbyInformation& info) const {
  info.Blank();
  info.lobbyType = LOBBY_TYPE::PRIVATE;
  return false;
}

}  // namespace skerwind
