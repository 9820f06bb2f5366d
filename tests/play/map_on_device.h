#pragma once

#include <optional>
#include <string>

#include "lab/game_session.h"
#include "lab/menu_walk.h"
#include "support/temporary_folder.h"

namespace skerwind {

/// The game on a fresh data folder as `device`, walked from its title through a new campaign's
/// first level won onto the map. With no seed the campaign is the one the new-game panel draws.
struct MapOnDevice {
  explicit MapOnDevice(const std::string& device, std::optional<int> seed = std::nullopt)
      : session({.device = device, .dataFolder = folder.Path()}),
        walk(session, {.device = device}) {
    lab::BootIntoTheMenus(walk);
    lab::ToTheMap(walk, seed);
  }

  test::TemporaryFolder folder;
  lab::GameSession session;
  lab::MenuWalk walk;
};

}  // namespace skerwind
