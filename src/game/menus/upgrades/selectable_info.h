#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/heroes/upgrades/hero_upgrade_type.h"
#include "game/prelude.h"

namespace engine {
class CanvasImage;
class Localize;
}  // namespace engine

namespace skerwind {

class AgentInfo;
class BannerPolygon;
class HeroDefinition;
class HeroUpgradeDefinition;
class LevelNode;

/// One of the upgrade screen's information panels. Its set-up runs once, before it is first shown.
class SelectableInfo : public Component {
 public:
  REFLECT(SelectableInfo, Component);

  void MaybeInitialize();
  void OnStart() override { MaybeInitialize(); }
  bool Initialized() const { return initialized; }

 protected:
  virtual void OnInitialize() {}

 private:
  bool initialized = false;
};

/// What a kind of slot is for, while the hero holds nothing there.
class EmptySlotInfo : public SelectableInfo {
 public:
  REFLECT(EmptySlotInfo, SelectableInfo);

  Ref<EmptySlotInfo> Setup(const HeroUpgradeType& type);

  Ref<Localize> header, body;
};

/// An upgrade at one level: what it will do before it is bought, what it does once owned.
class UpgradeInfo : public SelectableInfo {
 public:
  REFLECT(UpgradeInfo, SelectableInfo);

  /// Throws for a kind that has no level names, such as a trait.
  Ref<UpgradeInfo> Setup(const HeroUpgradeDefinition& definition, int level, bool toBeBought);
  const std::vector<std::string>& GetLevelTerms(HeroUpgradeTypeEnum type) const;

  Ref<Localize> header, type, body, levelText;
  std::vector<std::string> itemLevels, classLevels, skillLevels, ConsumableLevels;
};

/// A hero: name, banner, trait, home and death islands, what the hero killed and lost, and how
/// often it may still fight this turn.
class HeroInfo : public SelectableInfo {
 public:
  REFLECT(HeroInfo, SelectableInfo);

  Ref<HeroInfo> Setup(const HeroDefinition& hero);

  std::vector<Ref<Localize>> nameTexts;
  Ref<Localize> traitName, traitDescription;
  Ref<Localize> homeIslandName, deatIslandName;
  Ref<CanvasImage> homeIslandImage, deathIslandImage;
  std::vector<Ref<BannerPolygon>> bannerGraphics;
  Ref<SceneObject> deadStatus, fatiguedStatus, energizedStatus;
  std::vector<Ref<SceneObject>> energizedIcons;
  Ref<AgentInfo> lossesInfo, enemyInfo;
  Ref<SceneObject> statsSeparator, statsContainer;

 protected:
  void OnInitialize() override;

 private:
  /// The picture of the level's island from the map, or nothing while it has none.
  static void ShowPicture(const Ref<CanvasImage>& image, const Ref<LevelNode>& level);
  void ShowIslands(const HeroDefinition& hero);
  void ShowStatistics(const HeroDefinition& hero);

  std::vector<Ref<AgentInfo>> enemies;
};

}  // namespace skerwind
