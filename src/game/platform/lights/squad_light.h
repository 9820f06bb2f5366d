#pragma once

#include "game/platform/lights/light_effect.h"

namespace skerwind {

/// The colour of the selected squad.
class SquadLight : public LightEffect {
 public:
  REFLECT(SquadLight, LightEffect);

  Color squadColor = kWhite;
  bool isDisplayed = false;

  void SetActive(bool displayed) { isDisplayed = displayed; }
  /// Keeps a version of the colour that looks right on diodes. Its channels may be below 0.
  void SetSquadColour(Color colour);

 private:
  void EffectLogic(SetLightingEvent& request) override;
};

}  // namespace skerwind
