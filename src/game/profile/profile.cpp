#include "game/profile/profile.h"

#include "engine/content/content.h"
#include "engine/core/compose.h"
#include "engine/core/world.h"
#include "engine/serial/serializer.h"
#include "engine/text/localization.h"
#include "game/campaign/campaign_manager.h"
#include "game/gameflow/dialog_hooks.h"
#include "game/gameflow/meta_menu_helpers.h"
#include "game/gameflow/states/stack.h"
#include "game/input/input_map_storage_utils.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/profile/meta_save.h"
#include "game/profile/queue/save_game_utilities.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/user_save.h"
#include "game/profile/records/user_settings.h"
#include "game/profile/refused_campaigns.h"

namespace skerwind {
namespace {

/// What the player is told of a file that could not be read.
const RequireContent kRequired[] = {{RequireContent::Kind::Text, "SYSTEM/LOAD/WARNING_FAILED"},
                                    {RequireContent::Kind::Text, "SYSTEM/LOAD/WARNING_HEADER"},
                                    {RequireContent::Kind::Text, "SYSTEM/INPUT/BINDINGS_LOST"},
                                    {RequireContent::Kind::Text, "UI/COMMON/ERROR"}};

/// Lets the loading screen fade in before the frame that reading a campaign takes.
constexpr float kLoadDelay = 0.3f;

bool loading = false;
bool reloadWaiting = false;  ///< A reload waits for the storage to be ready.

void RetryReload() {
  if (reloadWaiting) Profile::ReloadProfile();
}

const RegisterSystem kForgetProfile(Phase::Reset, [] {
  loading = false;
  reloadWaiting = false;
  Profile::userSave = nullptr;
  Profile::meta = nullptr;
  Profile::activeCampaignMeta = nullptr;
  Profile::campaign = nullptr;
  Profile::userSettings = nullptr;
});

template <class Record>
SharedBytes StreamOf(Record& record) {
  return Share(Serialize(record));
}

/// Says `message` in the game's dialog; `what` names it in the log when no dialog can.
void TellPlayer(const std::string& message, std::string_view what) {
  if (DialogHooks::showMessage && DialogHooks::showMessage("UI/COMMON/ERROR", message)) return;
  // Before the menus are there, the platform's own window says it.
  BasePlatformManager* platform = BasePlatformManager::Instance();
  if (!platform || !platform->ShowSystemMessageOK(message, {})) {
    Log::Error("No dialog could say that {}", what);
  }
}

void DoFailedToLoadModalOverlay(const std::string& file) {
  TellPlayer(Compose(Localization::Translate("SYSTEM/LOAD/WARNING_FAILED") + " '{0}'.", file),
             fmt::format("'{}' could not be read", file));
}

/// The file's record, or none when it is missing or, with a word to the player, unreadable.
template <class Record>
std::shared_ptr<Record> ReadOrWarn(const FileCallback& loaded, const std::string& file) {
  std::shared_ptr<Record> record;
  const SharedBytes bytes = loaded.Result();
  if (bytes && !Guarded(file, [&] { record = Deserialize<Record>(*bytes); })) {
    Guarded(file, [&] { DoFailedToLoadModalOverlay(file); });
  }
  return record;
}

std::shared_ptr<ISaveGameObject> OnCampaignMetaDeserialise(const std::string& file,
                                                           const SharedBytes& bytes) {
  if (!bytes) return nullptr;
  // A slot whose header is damaged stays taken, or the next new campaign would overwrite the
  // campaign in it, which may well be whole.
  std::shared_ptr<CampaignSaveMeta> header;
  if (Guarded(file, [&] { header = Deserialize<CampaignSaveMeta>(*bytes); })) {
    return header;
  }
  // The stand-in sorts as the oldest slot, and deleting it takes a checkpoint that may be there.
  header = std::make_shared<CampaignSaveMeta>();
  header->savedTime = DateTime();
  header->hasCheckpoint = true;
  header->damaged = true;
  return header;
}

void OnCampaignLoaded(HeadersCallback& loaded) {
  auto& slots = Profile::meta->campaigns;
  slots.clear();
  for (const std::shared_ptr<ISaveGameObject>& object : loaded.Result()) {
    const auto header = std::dynamic_pointer_cast<CampaignSaveMeta>(object);
    if (header) header->SetSaveSlot(slots.size());
    slots.push_back(header);
  }
  loading = false;
  RefusedCampaigns::Recall(slots);
  // What the header held is lost, though the campaign is kept: the player hears of it once.
  for (const std::shared_ptr<CampaignSaveMeta>& header : slots) {
    if (!header || !header->damaged) continue;
    const int slot = header->SaveSlot();
    Guarded("a damaged header's word", [&] {
      TellPlayer(Compose(Localization::Translate("SYSTEM/LOAD/WARNING_HEADER"), slot + 1),
                 fmt::format("'{}', the header of slot {}, could not be read",
                             header->MetaFileName(), slot));
    });
  }
}

void OnUserSaveLoaded(FileCallback& loaded) {
  if (loaded.State() == CallbackState::Failed) return;  // A later reload has taken over.
  const auto stored = ReadOrWarn<UserSave>(loaded, UserSave::defaultFileName);
  Profile::userSave = stored ? stored : std::make_shared<UserSave>();
  Profile::userSave->FixUpMaxDifficulty();
}

void OnUserSettingLoaded(FileCallback& loaded) {
  if (loaded.State() == CallbackState::Failed) return;
  const auto stored = ReadOrWarn<UserSettings>(loaded, UserSettings::defaultFileName);
  Profile::userSettings = stored ? stored : std::make_shared<UserSettings>();
  // Whatever a listener does, the headers must be asked for, or the profile loads for ever.
  Guarded("the settings", [] { Profile::userSettings->ProcessUpdate(false); });
  Profile::OnSettingsLoaded.RaiseGuarded();
  SaveGameUtilities::GetHeaders(MetaSave::maxCampaignSlots, OnCampaignLoaded,
                                OnCampaignMetaDeserialise);
}

LoadRequest ControlMapRequest(int playerId) {
  const std::string file = Profile::GetUserControlMappingFilename(playerId);
  return {file, [=](FileCallback& loaded) {
            const auto maps = ReadOrWarn<InputMapStorageUtils::PlayerData>(loaded, file);
            if (maps && !InputMapStorageUtils::ApplyPlayerData(playerId, maps.get(), file)) {
              Guarded(file, [&] {
                TellPlayer(Localization::Translate("SYSTEM/INPUT/BINDINGS_LOST"),
                           fmt::format("the key bindings of '{}' were damaged", file));
              });
            }
          }};
}

/// Whether the last campaign file asked for was read, or found missing, rather than given up on.
bool campaignFileRead = false;

void OnCampaignDeserialise(FileCallback& loaded, const std::string& file) {
  Profile::campaign = nullptr;
  campaignFileRead = loaded.State() == CallbackState::Complete;
  const SharedBytes bytes = loaded.Result();
  if (bytes) Guarded(file, [&] { Profile::campaign = Deserialize<CampaignSave>(*bytes); });
}

void ShowCampaignMap() {
  if (const Ref<Stack> stack = Stack::Instance(); stack && stack->stateCampaign) {
    stack->stateCampaign->SetActiveTrue();
  }
}

}  // namespace

void Profile::GameInit() {
  meta = std::make_shared<MetaSave>();
  ResetUserSettings(false);
}

void Profile::ResetUserSettings(bool dirty) {
  const auto defaults = std::make_shared<UserSettings>();
  if (userSettings) defaults->gamepadLayout = userSettings->gamepadLayout;
  userSettings = defaults;
  userSettings->ProcessUpdate(dirty);
}

void Profile::ReloadProfile() {
  loading = true;
  BasePlatformManager* platform = BasePlatformManager::Instance();
  // The store is chosen only between passes, and a pass ends with the store it began with; so a
  // reload asked for during one waits for it, or it would read the old store's profile.
  if (platform && !platform->IsStorageReady()) {
    if (!std::exchange(reloadWaiting, true)) Log::Info("The profile is read once storage is ready");
    BasePlatformManager::AddToNextUpdate(RetryReload);
    return;
  }
  reloadWaiting = false;
  meta = std::make_shared<MetaSave>();
  if (platform) platform->ChooseStorage();
  SaveGameUtilities::Load({{UserSave::defaultFileName, OnUserSaveLoaded},
                           {UserSettings::defaultFileName, OnUserSettingLoaded},
                           ControlMapRequest(0)});
}

bool Profile::Loading() { return loading; }

Shared<CampaignSave> Profile::CreateNewCampaign(int seed) {
  campaign = std::make_shared<CampaignSave>();
  campaign->seed = seed;
  campaign->prefs = userSave->campaignPrefs;
  activeCampaignMeta = std::make_shared<CampaignSaveMeta>(*campaign);
  activeCampaignMeta->SetSaveSlot(meta->FirstFreeSlot());
  activeCampaignMeta->campaignNumber = ++userSave->campaignCount;
  return campaign;
}

Routine<> Profile::Load(Shared<CampaignSaveMeta> header, std::string file) {
  Log::Info("Profile.Load #0");
  const float limit = Time::UnscaledNow() + kLoadDelay;
  while (limit > Time::UnscaledNow()) co_yield NextFrame{};

  campaign = nullptr;
  activeCampaignMeta = header;
  co_await WaitFor(SaveGameUtilities::Load(
      file, [file](FileCallback& loaded) { OnCampaignDeserialise(loaded, file); }));
  Log::Info("Profile.Load #1");
}

Routine<> Profile::LoadCampaign(Shared<CampaignSaveMeta> header, bool loadCheckpoint) {
  Log::Info("Profile.LoadCampaign loadCheckpoint:{}", loadCheckpoint ? "True" : "False");
  if (loadCheckpoint) ++header->checkpointReloads;
  const std::string file = loadCheckpoint ? header->CheckpointFileName() : header->TargetFileName();
  co_await Load(header, file);
  if (campaign && !campaign->GameOver()) {
    co_await CampaignManager::GenerateCampaign(campaign, false);
    ShowCampaignMap();
  } else {
    // A campaign that is over is not played on, and nothing may save it as the current one.
    campaign = nullptr;
    // A file that was there to judge stays refused at the next start too; one that could not be
    // read at all may be read the next time.
    if (campaignFileRead && header && meta) RefusedCampaigns::Remember(*header, meta->campaigns);
    MetaMenuHelpers::CampaignLoadFailed(header);
  }
  Log::Info("Profile.LoadCampaign done");
}

Routine<> Profile::LoadCampaignCheckpoint(Shared<CampaignSaveMeta> header,
                                          std::map<int, int> knownSeeds) {
  co_yield NextFrame{};
  co_await Load(header, header->CheckpointFileName());
  if (!campaign) {
    // A refused checkpoint stays refused at the next start, as a refused campaign does.
    if (campaignFileRead && header && meta) RefusedCampaigns::Remember(*header, meta->campaigns);
    MetaMenuHelpers::CampaignLoadFailed(header);
    co_return;
  }
  if (!knownSeeds.empty()) {
    Guarded("the known seeds", [&] { campaign->ApplyLevelStatesToCheckpoint(knownSeeds); });
  }
  ++header->checkpointReloads;
  SaveCampaign(false);
  co_await CampaignManager::GenerateCampaign(campaign, false);
  ShowCampaignMap();
}

void Profile::SaveCampaign(bool saveCheckpoint) {
  if (campaign->GameOver() && !campaign->hasCheckpoint) return DeleteCurrentCampaign();
  CampaignSaveMeta& header = *activeCampaignMeta;
  if (header.SaveSlot() < 0) Fail("the campaign has no slot to be saved in");

  OnProfileUpdated(UpdateType::Save);
  campaign->hasCheckpoint |= saveCheckpoint;
  // Writing the campaign renews its time stamp, which the header must show.
  const SharedBytes stream = StreamOf(*campaign);
  header.Refresh(*campaign, saveCheckpoint);

  std::vector<SaveRequest> files{{header.TargetFileName(), stream}};
  if (saveCheckpoint) files.push_back({header.CheckpointFileName(), stream});
  files.push_back({header.MetaFileName(), StreamOf(header)});
  files.push_back({UserSave::defaultFileName, StreamOf(*userSave)});
  SaveGameUtilities::Save(std::move(files));
  meta->campaigns.at(header.SaveSlot()) = activeCampaignMeta;
}

void Profile::DeleteCurrentCampaign() {
  if (activeCampaignMeta) meta->DeleteSaveSlot(activeCampaignMeta);
  SaveUserSave();
}

void Profile::SaveSettings() {
  SaveGameUtilities::Save(UserSettings::defaultFileName, StreamOf(*userSettings));
}

void Profile::SaveUserSave() {
  SaveGameUtilities::Save(UserSave::defaultFileName, StreamOf(*userSave));
}

void Profile::DeleteUserSave() {
  SaveGameUtilities::DeleteFile(UserSave::defaultFileName);
  userSave = std::make_shared<UserSave>();
  SaveUserSave();
}

std::string Profile::GetUserControlMappingFilename(int playerId) {
  return fmt::format("control map - {}", playerId);
}

void Profile::SaveUserControlMapping(int playerId) {
  InputMapStorageUtils::PlayerData maps = InputMapStorageUtils::ExportPlayerData(playerId);
  SaveGameUtilities::Save(GetUserControlMappingFilename(playerId), StreamOf(maps));
}

void Profile::LoadUserControlMapping(int playerId) {
  SaveGameUtilities::Load({ControlMapRequest(playerId)});
}

void Profile::DeletedUserControlMappings(int playerId) {
  SaveGameUtilities::DeleteFile(GetUserControlMappingFilename(playerId));
}

int Profile::VikingFrontier() { return campaign->vikingFrontierPosition; }

void Profile::SetVikingFrontier(int position) {
  campaign->vikingFrontierPosition = position;
  OnProfileUpdated(UpdateType::Save);
}

}  // namespace skerwind
