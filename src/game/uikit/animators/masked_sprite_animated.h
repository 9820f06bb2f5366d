#pragma once

#include <limits>

#include "engine/core/component.h"
#include "game/input/menus/ui_interactable.h"
#include "game/render/canvas/masked_sprite.h"

namespace skerwind {

/// Makes a masked sprite answer its control: hover, press, focus and selection brighten it, swell
/// or shrink it a little, thicken its outline and inner border and open a selection ring round it;
/// an unavailable control is grey and a little smaller. The look eases towards its target every
/// frame and rebuilds the mesh only while it moves.
class MaskedSpriteAnimated : public Component, public MaskedSprite::IMaskedSpriteModifier {
 public:
  REFLECT(MaskedSpriteAnimated, Component);

  struct MaskedSpriteClickableSettings {
    REFLECT_FIELDS(MaskedSpriteClickableSettings, innerBorder);
    MaskedSprite::BorderSettings innerBorder{kWhite, 0.2f, 2};
  };

  /// Recomputes the targets and closes `dt` of the way to them (1 or more jumps there).
  void UpdateSettings(float dt, bool canSetDirty);
  /// Hands over the current look and appends the inner border and the selection ring; nothing
  /// while disabled.
  void ModifyMaskedSprite(MaskedSprite::ShaderSettings& settings,
                          std::vector<MaskedSprite::BorderSettings>& borders) override;

  Ref<MaskedSprite> maskedSprite();

  void OnEnable() override { UpdateSettings(1, true); }
  void OnFieldsChanged() override;
  void LateUpdate() override;

  MaskedSpriteClickableSettings settings;
  /// Brightness, saturation and outline start at 0 and the two scales at 1: enabling snaps them to
  /// their targets, and a mesh built before that shows the icon at its size rather than dividing
  /// by a scale of 0.
  MaskedSprite::ShaderSettings shaderCurrent = MaskedSprite::ShaderSettings::Zero();
  MaskedSprite::ShaderSettings shaderTarget;
  MaskedSprite::BorderSettings innerBorderCurrent = MaskedSprite::BorderSettings::Zero();
  MaskedSprite::BorderSettings innerBorderTarget;
  MaskedSprite::BorderSettings outerBorderCurrent = MaskedSprite::BorderSettings::Zero();
  UIInteractable::State state = UIInteractable::State::None;
  bool selected = false;
  bool avaliable = true;
  float outerBorderExpand = 0.5f;  ///< The selection ring's width while selected or focused.
  float lastTime = std::numeric_limits<float>::lowest();

 private:
  Ref<MaskedSprite> _maskedSprite;
};

/// Copies a clickable control's selection and state into a `MaskedSpriteAnimated`.
class MaskedSpriteClickable : public Component {
 public:
  REFLECT(MaskedSpriteClickable, Component);

  void OnCreate() override;

  Ref<UIClickable> clickable;
  Ref<MaskedSpriteAnimated> maskedSpriteAnimated;
};

}  // namespace skerwind
