#pragma once

#include <string>

#include "engine/core/reflect.h"
#include "game/prelude.h"

namespace skerwind {

enum class Difficulty { None, Easy, Normal, Hard, VeryHard };
ENUM_STORED_AS(Difficulty, "Vavuvo.DarovAzizudu.Difficulty");

enum class GameOverReason { None, Won, AllDead, VikingFrontier, NoLevels };
ENUM_STORED_AS(GameOverReason, "Vavuvo.DarovAzizudu.GameOverReason");

/// What the player chose for a new campaign.
struct CampaignPrefs {
  REFLECT(CampaignPrefs);

  std::string ToString() const;

  Difficulty difficulty = Difficulty::None;
  bool skipTutorial = false;
  bool allowReplays = false;  ///< A level may be restarted, or left for the map.
};

}  // namespace skerwind
