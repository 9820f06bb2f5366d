#pragma once

#include <memory>
#include <vector>

#include "game/foundation/pools/local_pool.h"
#include "game/gameflow/level_hooks.h"
#include "game/hud/island/island_ui_manager.h"

namespace engine {
class Localize;
}

namespace skerwind {

class BannerPolygon;
class HeroDefinition;
class MaskedSprite;

/// One hero's entry after a level: portrait, name and banner, and a note when the hero died or
/// fled.
class EndLevelHeroPerformanceUI : public Component, public IPoolable {
 public:
  REFLECT(EndLevelHeroPerformanceUI, Component);

  void Setup(const std::shared_ptr<HeroDefinition>& hero, bool dead, bool fled);
  void OnRemoved() override;
  void OnReturned() override;

  /// The hero shown, while its record lives: a replay replaces every record.
  std::shared_ptr<HeroDefinition> Hero() const { return heroDef.lock(); }

  Ref<MaskedSprite> heroPortraitImage;
  Ref<Localize> heroNameText;
  Ref<Localize> extraInfoText;
  Ref<BannerPolygon> bannerPolgon;
  Ref<SceneObject> deadOrFled;

 private:
  std::weak_ptr<HeroDefinition> heroDef;
};

/// The list of the heroes who defended the island, one entry a squad, filled on request. It
/// gathers the entries of the heroes who stayed and live.
class EndLevelStatsUI : public Component,
                        public IslandUIManager::IAwake,
                        public LevelHooks::IWipeIsland {
 public:
  REFLECT(EndLevelStatsUI, Component);

  static constexpr int kReadyEntries = 6;

  void OnAwake(Ref<IslandUIManager> hub) override;
  void Setup(Ref<Island> island);
  void OnWipe(Ref<Island> island) override;

  bool CanAssignAny() const { return !coinAssignable.empty(); }
  const std::vector<Ref<EndLevelHeroPerformanceUI>>& CoinAssignable() const {
    return coinAssignable;
  }
  const LocalPool<EndLevelHeroPerformanceUI>& Entries() const { return heroPerformancePool; }

  Ref<EndLevelHeroPerformanceUI> heroPerformanceTemplate;

 private:
  LocalPool<EndLevelHeroPerformanceUI> heroPerformancePool;
  Ref<IslandUIManager> manager;
  std::vector<Ref<EndLevelHeroPerformanceUI>> coinAssignable;
};

}  // namespace skerwind
