#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace skerwind {
class Campaign;
}

namespace lab {

/// What the map steps of one built campaign came to.
struct MapReport {
  double buildMs = 0;        ///< Of real time, in the map steps alone.
  std::uint64_t digest = 0;  ///< Of the loops, the triangles and the frontier's samples.
  int triangles = 0;
  int anchors = 0;
  /// Where the map breaks its own rules: an outer boundary that is not first or misses an end, a
  /// place of the visible map in no triangle or in two, a frontier line that does not run from the
  /// top border to the bottom without a jump, a number off its line's samples.
  std::vector<std::string> faults;
};

MapReport InspectMap(const skerwind::Campaign& campaign);

/// Draws the campaign's map layers from straight above, all levels out of the clouds, into one
/// picture of the whole map and one of its start.
void ShootMap(skerwind::Campaign& campaign, const std::filesystem::path& folder,
              const std::string& name);

}  // namespace lab
