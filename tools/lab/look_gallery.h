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
///
/// `still` holds the level's clock still once it stands, and what moves with the clock is stepped
/// from fixed times, so that two runs draw the same picture to the bit. With `kept` as well, the
/// level's picture at 1280 x 720 is compared with the one kept there (`level-L.png`), and the run
/// fails when it strays further than `kMostKeptDifference`.
struct LookStill {
  bool still = false;
  std::optional<std::filesystem::path> kept;
};
int LookGallery(const std::filesystem::path& folder, int seed, std::optional<int> level = {},
                const LookStill& still = {});

}  // namespace lab
