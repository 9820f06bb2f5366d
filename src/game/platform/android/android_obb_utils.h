#pragma once

#include <optional>
#include <string>

#include "game/prelude.h"

/// The expansion file that an Android store delivers beside the game's package.
namespace skerwind::AndroidObbUtils {

/// A download was started in this run. The main menu reloads the profile and clears this.
inline bool NewObbDownloaded = false;

/// Where the file belongs, or nothing while the external storage is not usable.
std::optional<std::string> GetExpansionFilePath();

/// Hands over to the downloader screen unless the file is there.
void TryFetchObb();

}  // namespace skerwind::AndroidObbUtils
