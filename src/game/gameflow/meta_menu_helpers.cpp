/*
 * Carries out the moves that replace the whole game situation by packing the work into routines
 * and handing them to the loading screen, which steps them frame by frame. Routines that build a
 * campaign run inside `Guarded`, which turns an exception into a teardown, cleared profile globals
 * and a message from `CampaignLoadFailed`. For a new campaign, a shared flag tells the phase's
 * completion callback whether that happened. Slots and saves travel as shared pointers because the
 * routines outlive the calls that start them.
 */
#include "game/gameflow/meta_menu_helpers.h"

#include "engine/content/content.h"
#include "engine/core/compose.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/text/localization.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/gameflow/dialog_hooks.h"
#include "game/gameflow/loading/loading_screen.h"
#include "game/gameflow/states/stack.h"
#include "game/islandgen/pipeline/island_generator.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/platform/device/internet_verifier.h"
#include "game/profile/meta_save.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/campaign_save_meta.h"
#include "game/profile/refused_campaigns.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "UI/COMMON/ERROR"}};
}  // namespace

namespace skerwind {
namespace {

/// Its loading screens and its words on a campaign that could not be loaded.
const RequireContent kRequired[] = {{RequireContent::Kind::Text, "UI/SAVE_LOAD/SLOT_DISPLAY_NAME"},
                                    {RequireContent::Kind::Text, "LOAD_SCREEN/NEW_CAMPAIGN"},
                                    {RequireContent::Kind::Text, "LOAD_SCREEN/RESUME_CAMPAIGN"},
                                    {RequireContent::Kind::Text, "CHECKPOINT/LOADING/LOAD_DESC"},
                                    {RequireContent::Kind::Text, "CHECKPOINT/LOADING/RELOAD_DESC"},
                                    {RequireContent::Kind::Text, "UI/MAIN_MENU/NO_CONNECTION"},
                                    {RequireContent::Kind::Text, "SYSTEM/USER/LOAD_SIGNIN_NEEDED"},
                                    {RequireContent::Kind::Text, "SYSTEM/LOAD/WARNING_FAILED"}};

std::string SlotName(const CampaignSaveMeta& campaignMeta) {
  if (!campaignMeta.GetDisplayName().empty()) return campaignMeta.GetDisplayName();
  std::string name = Localization::Translate("UI/SAVE_LOAD/SLOT_DISPLAY_NAME");
  const std::string number = std::to_string(campaignMeta.campaignNumber);
  constexpr std::string_view kNumber = "{[NUM]}";
  // The search resumes behind the inserted digits: with number 12, "Slot {[NUM]}" matches at 5,
  // becomes "Slot 12", and the next search starts at 7.
  for (size_t at = name.find(kNumber); at != std::string::npos;
       at = name.find(kNumber, at + number.size())) {
    name.replace(at, kNumber.size(), number);
  }
  return name;
}

bool NetVerified() {
  // Without a verifier nothing has said that the network is away, and a local file is not the
  // network's fault.
  const Ref<InternetVerifier> verifier = InternetVerifier::Instance();
  return !verifier || verifier->IsNetVerified();
}

// The member pointer lets callers name a state without fetching the stack; with no stack, or an
// empty reference in it, nothing happens.
void ActivateState(Ref<State> Stack::* state, bool active) {
  const Ref<Stack> stack = Stack::Instance();
  if (stack && stack.Get()->*state) (stack.Get()->*state)->SetActive(active);
}

/// Steps a routine to its end, a frame at a time.
Routine<> RunToEnd(Routine<> routine) {
  while (routine.Step()) co_yield NextFrame{};
}

Routine<> ShutDownIslands() {
  if (const Ref<IslandGenerator> generator = IslandGenerator::instance)
    co_await RunToEnd(generator->ShutDownRoutine());
}

}  // namespace

Routine<> MetaMenuHelpers::Guarded(Routine<> routine, std::shared_ptr<CampaignSaveMeta> slot,
                                   std::shared_ptr<bool> failed, bool stored) {
  // Stepped by hand instead of awaited through `RunToEnd`, so that the try block encloses each
  // single step.
  while (true) {
    bool more = false;
    try {
      more = routine.Step();
    } catch (const std::exception& exception) {
      Log::Exception(exception, "building a campaign");
      *failed = true;
      // A coroutine may not await inside a catch handler, so the handler only records the failure
      // and the teardown follows the loop.
      break;
    }
    if (!more) co_return;
    co_yield NextFrame{};
  }
  // Lets go of the failed routine before the campaign it was building is taken down.
  routine = {};
  co_await ExitToMainMenuRoutine();
  // A build that failed before the campaign object came leaves the save behind; nothing may
  // write it again.
  Profile::campaign = nullptr;
  Profile::activeCampaignMeta = nullptr;
  // Has to come before the next line, which moves the slot away. `NewGame` leaves `stored` false,
  // so its failures are not remembered.
  if (stored && slot && Profile::meta) RefusedCampaigns::Remember(*slot, Profile::meta->campaigns);
  CampaignLoadFailed(std::move(slot));
}

void MetaMenuHelpers::NewGame(int seed) { NewGame(Profile::CreateNewCampaign(seed)); }

void MetaMenuHelpers::NewGame(std::shared_ptr<CampaignSave> campaign) {
  try {
    // Lives on the heap because the guarded routine and the completion callback both use it after
    // this function has returned.
    auto failed = std::make_shared<bool>(false);
    std::vector<Routine<>> routines;
    routines.push_back(Guarded(CampaignManager::GenerateCampaign(std::move(campaign), true),
                               Profile::activeCampaignMeta, failed));
    LoadingScreen::BeginLoadingPhaseWithTrackedTime(
        Localization::Translate("LOAD_SCREEN/NEW_CAMPAIGN"), {[failed] {
          // `Guarded` ends normally after a failure too, so the callback still runs; without this
          // test it would try to enter a campaign already taken down.
          if (!*failed) EnterNewCampaign();
        }},
        std::move(routines));
  } catch (const std::exception& error) {
    // Reached by errors from setting the phase up; those thrown by a build step are caught in
    // `Guarded`.
    Log::Exception(error, "MetaMenuHelpers.NewGame");
  }
}

void MetaMenuHelpers::EnterNewCampaign() {
  const Ref<CampaignManager> manager = CampaignManager::Instance();
  const Ref<Campaign> campaign = manager ? manager->GetCampaign() : Ref<Campaign>();
  if (!campaign || !campaign->StartLevel()) {
    Log::Error("A new campaign came without a level to start on");
    return;
  }
  campaign->StartLevel()->Play();
}

bool MetaMenuHelpers::LoadGame(std::shared_ptr<CampaignSaveMeta> campaignMeta) {
  std::string description;
  // The checkpoint is asked about first, so a slot that loads to one is continued even if its game
  // is over. Game over without one goes straight to the failure message, with no loading phase.
  const bool toCheckpoint = campaignMeta->LoadToCheckpoint();
  if (toCheckpoint) {
    description = Localization::Translate("CHECKPOINT/LOADING/LOAD_DESC");
  } else if (campaignMeta->GameOver()) {
    CampaignLoadFailed(campaignMeta);
    return true;
  } else {
    description = Localization::Translate("LOAD_SCREEN/RESUME_CAMPAIGN");
  }
  std::vector<Routine<>> routines;
  // The flag is there only because `Guarded` writes through it; the empty completion callback does
  // not read it.
  routines.push_back(Guarded(Profile::LoadCampaign(campaignMeta, toCheckpoint), campaignMeta,
                             std::make_shared<bool>(false), true));
  LoadingScreen::BeginLoadingPhaseWithTrackedTime(std::move(description), {}, std::move(routines));
  return true;
}

std::map<int, int> MetaMenuHelpers::KnownSeeds(const CampaignSave& newer) {
  std::map<int, int> seeds;
  // Null entries and levels without a good seed are left out, and a repeated index keeps its last
  // seed. Index 2 with good seed 41 and index 3 with seed 7 not marked good give {2: 41}.
  for (const Shared<LevelState>& level : newer.levelStates) {
    if (level && level->goodSeed) seeds[level->index] = level->seed;
  }
  return seeds;
}

bool MetaMenuHelpers::LoadCheckpoint(std::shared_ptr<CampaignSaveMeta> campaignSaveMeta,
                                     std::shared_ptr<CampaignSave> newerCampaignSave) {
  std::vector<Routine<>> routines;
  // Both the inner routine and `Guarded` need the slot, and the order in which arguments are
  // evaluated is unspecified, so a copy is made before either pointer is moved.
  std::shared_ptr<CampaignSaveMeta> slot = campaignSaveMeta;
  routines.push_back(
      Guarded(LoadCheckpointRoutine(std::move(campaignSaveMeta), std::move(newerCampaignSave)),
              std::move(slot), std::make_shared<bool>(false), true));
  LoadingScreen::BeginLoadingPhaseWithTrackedTime(
      Localization::Translate("CHECKPOINT/LOADING/RELOAD_DESC"), {}, std::move(routines));
  return true;
}

Routine<> MetaMenuHelpers::LoadCheckpointRoutine(std::shared_ptr<CampaignSaveMeta> campaignSaveMeta,
                                                 std::shared_ptr<CampaignSave> newerCampaignSave) {
  std::map<int, int> knownSeeds;
  // The exchange ends this routine's hold on the newer save with this statement, before the
  // checkpoint is loaded. The map holds plain numbers and does not refer back to the save.
  if (newerCampaignSave) knownSeeds = KnownSeeds(*std::exchange(newerCampaignSave, nullptr));
  const Ref<CampaignManager> manager = CampaignManager::Instance();
  if (manager && manager->GetCampaign()) {
    co_await ShutDownIslands();
    manager->ClearCampaign();
  }
  // Done even when no campaign was up. Switching this state off takes the states below it along.
  ActivateState(&Stack::stateCampaign, false);
  co_await RunToEnd(
      Profile::LoadCampaignCheckpoint(std::move(campaignSaveMeta), std::move(knownSeeds)));
}

bool MetaMenuHelpers::ExitToMainMenu() {
  std::vector<Routine<>> routines;
  routines.push_back(ExitToMainMenuRoutine());
  // The menu state comes on in the completion callback, so the teardown has finished by then.
  LoadingScreen::BeginLoadingPhase({}, {[] { ActivateState(&Stack::stateMeta, true); }},
                                   std::move(routines));
  return true;
}

// Switches no state itself: `ExitToMainMenu` does so in its callback, and `Guarded` through
// `CampaignLoadFailed`.
Routine<> MetaMenuHelpers::ExitToMainMenuRoutine() {
  if (const Ref<CampaignManager> manager = CampaignManager::Instance()) manager->ClearCampaign();
  co_await ShutDownIslands();
}

void MetaMenuHelpers::DeleteSave(std::shared_ptr<CampaignSaveMeta> campaignMeta,
                                 Action<> afterMath) {
  // Compared by pointer, so it must be the very object that is active. The globals are cleared
  // before the deletion is queued.
  if (Profile::campaign && Profile::activeCampaignMeta == campaignMeta) {
    Profile::activeCampaignMeta = nullptr;
    Profile::campaign = nullptr;
  }
  std::vector<Routine<>> routines;
  // The slot is a parameter and not a capture: a coroutine keeps its parameters in its own frame,
  // whereas captures would go with this temporary lambda while the routine is still being stepped.
  routines.push_back([](std::shared_ptr<CampaignSaveMeta> slot) -> Routine<> {
    if (!Profile::meta) co_return;
    // A null callback means that there is nothing to wait for, and the routine ends at once.
    const std::shared_ptr<SaveCallback> deleting = Profile::meta->DeleteSaveSlot(std::move(slot));
    while (deleting && deleting->Step()) co_yield NextFrame{};
  }(std::move(campaignMeta)));
  LoadingScreen::BeginLoadingPhase({}, std::move(afterMath), std::move(routines));
}

bool MetaMenuHelpers::Quit() {
  World::RequestQuit();
  return true;
}

void MetaMenuHelpers::CampaignLoadFailed(std::shared_ptr<CampaignSaveMeta> campaignMeta) {
  if (campaignMeta) campaignMeta->refused = true;
  ActivateState(&Stack::stateMeta, true);
  BasePlatformManager* platform = BasePlatformManager::Instance();
  std::string message;
  // Sign-in is checked before the network, and without a platform manager the player counts as
  // signed in.
  if (!platform || platform->MainUserSignedIn()) {
    if (NetVerified()) {
      const std::string name = campaignMeta ? SlotName(*campaignMeta) : std::string();
      // A translation "Could not load" and a slot named "North" give "Could not load 'North'.";
      // without a slot the quotes stay empty.
      message = Compose(Localization::Translate("SYSTEM/LOAD/WARNING_FAILED") + " '{0}'.", name);
    } else {
      message = Localization::Translate("UI/MAIN_MENU/NO_CONNECTION");
    }
  } else {
    message = Localization::Translate("SYSTEM/USER/LOAD_SIGNIN_NEEDED");
  }
  Log::Warning("Campaign load failed: {}", message);
  // The menu's dialog is tried first. If it is absent or returns false the platform's own message
  // box follows, and only when that fails too is the log the last resort.
  if (DialogHooks::showMessage && DialogHooks::showMessage("UI/COMMON/ERROR", message)) return;
  if (!platform || !platform->ShowSystemMessageOK(message, {})) {
    Log::Error("No dialog could say that the campaign could not be loaded");
  }
}

}  // namespace skerwind
