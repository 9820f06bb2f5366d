#pragma once

#include <filesystem>
#include <optional>

namespace lab {

/// Boots the campaign of `seed` and saves into `folder` the frames that a newcomer meets: the
/// first level of each tile set in its default view; on the first, dawn, noon, dusk and night,
/// rain and snow, and a selected squad; then a ship landing, a fight and a burning house, as
/// they come in play. Each frame is drawn at 1280 x 720 and at 2560 x 1440. With `level`, only
/// that level's default view is saved, which times a frame of it without playing the rest. Returns
/// the verb's exit code.
int LookGallery(const std::filesystem::path& folder, int seed, std::optional<int> level = {});

}  // namespace lab
