/*
 * Keeps the game's shared templates and assets as plain handles on one singleton asset, so that
 * users need not carry handles of their own. It has no behaviour beyond what its base gives it.
 */
#pragma once

#include <vector>

#include "game/foundation/access/scriptable_object_singleton.h"

namespace engine {
// Naming these classes is enough for the handles below. Code that uses what a handle points to
// must include that class's header itself.
class AudioSnapshot;
class BoxCollider;
class Material;
class Mesh;
}  // namespace engine

namespace skerwind {

class ButtonWidget;
class EnglishSquad;
class FloatingIcon;
class HeightBasedProjectileSolver;
class Island;
class Ragdoll;
class ReusableEffect;
class ReusableParticle;
class SpriteStamp;
class Squad;
class SquadTemplate;
class TargetNavSpot;
class Torch;
class UpgradeComponent;
class WorldSpaceNavSpotCursor;

/// The templates and assets that the whole game shares. Content can set only those that are among
/// the `FIELDS` of its declaration.
class PrefabManager : public ScriptableObjectSingleton<PrefabManager> {
 public:
  // Reflected with `Asset` as the base, although the class derives from it by way of the singleton
  // template.
  REFLECT(PrefabManager, Asset);

  Ref<ReusableParticle> dustEffect;
  Ref<ReusableParticle> hitEffect;
  Ref<ReusableParticle> bloodStain;
  Ref<ReusableParticle> bloodSplash;
  Ref<ReusableParticle> bloodSplat;
  Ref<ReusableEffect> bloodSlash;
  Ref<ReusableParticle> splash;
  Ref<ReusableParticle> swordClash;
  Ref<ReusableParticle> plungeLandEffect;
  Ref<SpriteStamp> bloodDecal;
  Ref<SceneObject> jumpTrail;
  Ref<Island> island;
  // Starts empty, so check the size before picking one by index.
  std::vector<Ref<Mesh>> corpseMeshes;
  Ref<Material> corpseMaterial;
  Ref<Ragdoll> ragdoll;
  Ref<Torch> torch;
  Ref<EnglishSquad> englishSquad;
  Ref<SquadTemplate> militiaTemplate;
  Ref<Squad> vikingSquad;
  Ref<AudioSnapshot> activeAbilityAudioMixerSnapshot;
  Ref<AudioSnapshot> normalAudioMixerSnapshot;
  // Unlike the handles, this has a usable value even when content sets nothing.
  Color defaultGraphicParentColor = kWhite;
  Ref<ButtonWidget> continueButton;
  std::vector<Ref<UpgradeComponent>> universalUpgrades;  ///< Every squad of the player's has these.
  Ref<WorldSpaceNavSpotCursor> navSpotCursor;
  Ref<FloatingIcon> abilityFloatingIcon;
  Ref<TargetNavSpot> targetNavspot;
  Ref<BoxCollider> landingBoxCollider;
  Ref<HeightBasedProjectileSolver> disembarkProjectileSolver;
};

}  // namespace skerwind
