/*
 * Sets the user to id 0 and an empty name when the service connects, or at once if the platform is
 * already initialized.
 */
#include "game/platform/android/android_users.h"

#include "game/platform/android/android_manager.h"

namespace skerwind {

void AndroidUsers::OnCreate() {
  GetComponent<AndroidManager>()->OnGPGSConnected.Add(this, &AndroidUsers::OnGPGSConnected);
  if (BasePlatformManager::Initialized()) OnGPGSConnected();
}

void AndroidUsers::OnGPGSConnected() {
  userID = 0;
  userName = "";
}

}  // namespace skerwind
