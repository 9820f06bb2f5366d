/*
 * Builds the platform layer in a fixed order: language, texts, databases, the choice of messenger
 * and, last, the manager itself. The texts are written into strings of BaseStorage and are
 * translated again at each change of language.
 */
#include "game/platform/managers/core_platform_setup.h"

#include "engine/content/content.h"
#include "game/profile/records/user_settings.h"

#include "engine/text/localization.h"
#include "game/platform/android/android_manager.h"
#include "game/platform/data/acheivements.h"
#include "game/platform/data/age_rating.h"
#include "game/platform/data/presence.h"
#include "game/platform/data/statistics.h"
#include "game/platform/databases/sony_service_database.h"
#include "game/platform/glue/core_platform_events.h"
#include "game/platform/glue/loc_platform_param.h"
#include "game/platform/messages/platform_random.h"
#include "game/platform/storage/base_storage.h"
#include "game/platform/storage/storage.h"
#include "game/profile/records/user_settings.h"

namespace skerwind::CorePlatformSetup {

/// The storage's questions to the player.
const RequireContent kRequired[] = {
    {RequireContent::Kind::Text, "SYSTEM/DATA/SAVE_CONTINUEWITHOUT"},
    {RequireContent::Kind::Text, "SYSTEM/DATA/SAVE_CANCEL"},
    {RequireContent::Kind::Text, "SYSTEM/DATA/SAVE_RETRY"},
    {RequireContent::Kind::Text, "SYSTEM/DATA/LOAD_RETRY"},
    {RequireContent::Kind::Text, "SYSTEM/DATA/LOAD_CONTINUEWITHOUT"}};
namespace {

void TranslateInto(std::string& text, std::string_view term) {
  // A missing term leaves the text alone, because it already holds wording that can be shown.
  if (Localization::HasTerm(term)) text = Localization::Translate(term);
}

void SetUpTexts() {
  Event<>& onLanguageChanged = Localization::OnLanguageChanged();
  // The check keeps the handler single if the texts are set up again while the event still holds
  // it.
  if (!onLanguageChanged.Contains(SetLocKeys)) onLanguageChanged.Add(SetLocKeys);
  // The event reports only later changes, so the first translation needs this direct call.
  SetLocKeys();
}

void SetUpDatabases() {
  Acheivements::AcheivementSetup();
  Statistics::StatisticsSetup();
  Storage::StorageSetup();
  AgeRating::AgeRatingSetup();
  Presence::PreseneceSetup();
}

}  // namespace

bool Setup() {
  if (BasePlatformManager::Instance()) return false;
  // Comes before SetUpTexts, which translates at once in whatever language is current.
  UserSettings::LocLanguageInitToSystem();
  SetUpTexts();
  const Ref<SceneObject> object = SceneObject::Create("PlatformManager");
  object->AddComponent<LocPlatformParam>();
  SetUpDatabases();
  // Recorded before the manager is added, because a manager may create its messenger as early as
  // OnCreate, as NonePlatformManager does.
  platform::Random::SetGameBasedUI(ClassOf<CorePlatformEvents>());
  SonyServiceDatabase::ApplySonyServiceInfo();
  object->AddComponent<AndroidManager>();
  return true;
}

void SetLocKeys() {
  // The strings are static, so they can be filled before any storage exists. The terms are the
  // ones listed in kRequired, and a term changed here has to change there too.
  TranslateInto(BaseStorage::LOCALCONTINUEWITHOUTSAVINGMESSAGE, "SYSTEM/DATA/SAVE_CONTINUEWITHOUT");
  TranslateInto(BaseStorage::LOCALCANCELSAVEMESSAGE, "SYSTEM/DATA/SAVE_CANCEL");
  TranslateInto(BaseStorage::LOCALRETRYSAVEMESSAGE, "SYSTEM/DATA/SAVE_RETRY");
  TranslateInto(BaseStorage::LOCALRETRYLOADMESSAGE, "SYSTEM/DATA/LOAD_RETRY");
  TranslateInto(BaseStorage::LOCALCONTINUEWITHOUTLOADINGMESSAGE,
                "SYSTEM/DATA/LOAD_CONTINUEWITHOUT");
}

}  // namespace skerwind::CorePlatformSetup
