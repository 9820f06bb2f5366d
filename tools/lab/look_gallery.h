#pragma once

#include <filesystem>

namespace lab {

/// Boots the campaign of `seed` and saves into `folder` the frames that a newcomer meets: the
/// first level of each tile set in its default view; on the first, dawn, noon, dusk and night,
/// rain and snow, and a selected squad; then a ship landing, a fight and a burning house, as
/// they come in play. Each frame is drawn at 1280 x 720 and at 2560 x 1440. Returns the verb's
/// exit code.
int LookGallery(const std::filesystem::path& folder, int seed);

}  // namespace lab
