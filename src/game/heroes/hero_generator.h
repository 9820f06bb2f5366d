#pragma once

#include <span>
#include <vector>

#include "engine/gfx/sprite.h"
#include "engine/math/gradient.h"
#include "game/campaign/campaign.h"

namespace skerwind {

class HeroVoice;
class MonoHero;

/// A campaign's roster of heroes: made once, from the seed, for a new campaign, and given its live
/// figures at every build.
class HeroGenerator : public Component,
                      public Campaign::ICampaignCreator,
                      public Campaign::ICampaignGenerator,
                      public Campaign::ICampaignDestroy {
 public:
  REFLECT(HeroGenerator, Component);

  static constexpr Vec3 kContainerPosition{-40, -60, 0};  ///< Out of the map camera's sight.

  Routine<> OnCampaigCreation(Ref<Campaign> campaign,
                              std::shared_ptr<ProtoCampaign> protoCampaign) override;
  Routine<GenInfo> OnCampaignGeneration(Ref<Campaign> campaign) override;
  void OnCampaignDestroy(Campaign& campaign) override;

  /// A value in [0, 1) far from all of `existingFloats` on the circle that [0, 1) makes.
  static float GetDistinguisedFloat(std::span<const float> existingFloats);

  int numHeroes = 10;
  int numClassedHeroes = 2;
  int numStartingHeroes = 2;
  Gradient gradient;
  std::vector<Ref<HeroVoice>> maleVoices;  ///< The first is what an unknown saved voice becomes.
  std::vector<Ref<HeroVoice>> femaleVoices;
  Ref<MonoHero> heroTemplate;  ///< Each hero's look, composed into this object's sheet.
  /// The flag that each look gives the map's markers. Handed to the looks rather than kept in
  /// their template, whose every reference shifts the parts that a look is composed of.
  Ref<Sprite> mapFlag;

 private:
  Ref<SceneObject> container;
};

}  // namespace skerwind
