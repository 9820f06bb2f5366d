/*
 * Builds the platform layer in a fixed order: the databases, the class for the game's own message
 * UI, the service information, and last the AndroidManager component on a new object.
 */
#include "game/platform/core/core_platform_setup.h"

#include "game/platform/android/android_manager.h"
#include "game/platform/data/acheivements.h"
#include "game/platform/data/age_rating.h"
#include "game/platform/data/presence.h"
#include "game/platform/data/sony_service_database.h"
#include "game/platform/data/statistics.h"
#include "game/platform/events/gui_system_messages.h"
#include "game/platform/events/platform_random.h"
#include "game/platform/storage/base_storage.h"
#include "game/platform/storage/storage.h"

namespace skerwind::CorePlatformSetup {
namespace {

void SetUpDatabases() {
  Acheivements::AcheivementSetup();
  Statistics::StatisticsSetup();
  Storage::StorageSetup();
  AgeRating::AgeRatingSetup();
  Presence::PreseneceSetup();
}

}  // namespace

bool Setup() {
  // Tested before anything is created, so a repeated call adds no second object and does not run
  // the database setups again.
  if (BasePlatformManager::Instance()) return false;
  const Ref<SceneObject> object = SceneObject::Create("PlatformManager");
  SetUpDatabases();
  platform::Random::SetGameBasedUI(ClassOf<GUISystemMessages>());
  SonyServiceDatabase::ApplySonyServiceInfo();
  object->AddComponent<AndroidManager>();
  return true;
}

}  // namespace skerwind::CorePlatformSetup
