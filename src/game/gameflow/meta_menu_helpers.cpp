#include "game/gameflow/meta_menu_helpers.h"

#include "engine/core/compose.h"
#include "engine/text/localization.h"
#include "game/gameflow/states/stack.h"
#include "game/menus/modal_overlay.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/platform/device/internet_verifier.h"
#include "game/profile/records/campaign_save_meta.h"

namespace skerwind {
namespace {

std::string SlotName(const CampaignSaveMeta& campaignMeta) {
  if (!campaignMeta.GetDisplayName().empty()) return campaignMeta.GetDisplayName();
  std::string name = Localization::Translate("UI/SAVE_LOAD/SLOT_DISPLAY_NAME");
  const std::string number = std::to_string(campaignMeta.campaignNumber);
  constexpr std::string_view kNumber = "{[NUM]}";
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

}  // namespace

void MetaMenuHelpers::CampaignLoadFailed(std::shared_ptr<CampaignSaveMeta> campaignMeta) {
  if (const Ref<Stack> stack = Stack::Instance(); stack && stack->stateMeta) {
    stack->stateMeta->SetActiveTrue();
  }
  BasePlatformManager* platform = BasePlatformManager::Instance();
  std::string message;
  if (!platform || platform->MainUserSignedIn()) {
    if (NetVerified()) {
      const std::string name = campaignMeta ? SlotName(*campaignMeta) : std::string();
      message = Compose(Localization::Translate("SYSTEM/LOAD/WARNING_FAILED") + " '{0}'.", name);
    } else {
      message = Localization::Translate("UI/MAIN_MENU/NO_CONNECTION");
    }
  } else {
    message = Localization::Translate("SYSTEM/USER/LOAD_SIGNIN_NEEDED");
  }
  Log::Warning("Campaign load failed: {}", message);
  if (ModalOverlayPool::pool.IsInitialized()) {
    ModalOverlay::GetInstance()
        ->InitializeNonLocalized(Localization::Translate("UI/COMMON/ERROR"), message, false)
        .AddOKButton({});
  } else if (!platform || !platform->ShowSystemMessageOK(message, {})) {
    Log::Error("No dialog could say that the campaign could not be loaded");
  }
}

}  // namespace skerwind
