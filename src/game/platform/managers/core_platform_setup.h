#pragma once

#include "game/prelude.h"

/// Builds the platform layer, once in a run.
namespace skerwind::CorePlatformSetup {

/// Makes the lasting "PlatformManager" object, loads the platform databases and starts the
/// sign-in. False, doing nothing, when there is a manager already.
bool Setup();

/// Translates the storage's questions. One that has no translation keeps its text.
void SetLocKeys();

}  // namespace skerwind::CorePlatformSetup
