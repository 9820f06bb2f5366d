#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/gfx/render_texture.h"
#include "engine/gfx/shading/property_set.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/math/gradient.h"
#include "game/heroes/hero_definition.h"
#include "game/prelude.h"

namespace skerwind {

class Agent;
class ComposedSprite;
class PropertyBank;
class SpriteRenderReference;

/// The five pictures of a hero that the rest of the game shows.
class IHeroGraphics {
 public:
  virtual ~IHeroGraphics() = default;
  virtual Ref<Sprite> flag() = 0;
  /// The flag as a marker draws it, a few dozen pixels high: a pale banner, tinted by whoever shows
  /// it in the hero's colour.
  virtual Ref<Sprite> mapFlag() = 0;
  virtual Ref<Sprite> agentSpriteMinion() = 0;
  virtual Ref<Sprite> agentSpriteHero() = 0;
  virtual Ref<Sprite> iconHead() = 0;
  virtual Ref<Sprite> iconBackground() = 0;
};

/// A hero's look: layered groups composed once from the hero's bank and seed into a banner, the
/// soldiers' and the commander's sprites and a portrait, with the hero's colours and the living,
/// killed and memorial looks. The same bank and seed always give the same look.
class MonoHero : public Component, public IHeroGraphics {
 public:
  REFLECT(MonoHero, Component);

  enum class LivingState { NotSet = 0, Alive = 1, Killed = 2, Memorial = 3 };

  /// A colour of the look that parts follow.
  class SubscribableColor {
   public:
    REFLECT(SubscribableColor);
    virtual ~SubscribableColor() = default;

    /// Calls `f` with the colour at once, and on every push.
    void Subscribe(const Action<Color>& f);
    void Unsubscribe(const Action<Color>& f);
    void PushColor();
    void PushColor(Color c);
    /// The parts that follow the colour now.
    int SubscriberCount() const { return subscribers; }

    std::string key;
    Color color = kWhite;

   private:
    Event<Color> setFuncs;
    int subscribers = 0;
  };

  /// A colour picked for each hero from a gradient.
  class KeyedColor : public SubscribableColor {
   public:
    REFLECT(KeyedColor, SubscribableColor);
    void PickColor();

    Gradient gradient;
    Color defaultColor = kWhite;
  };

  /// A colour that follows the squad's level.
  class LevelColor : public SubscribableColor {
   public:
    REFLECT(LevelColor, SubscribableColor);
    Color Get(int level) const;
    void SetLevel(int level);

    Color color0 = kWhite, color1 = kWhite, color2 = kWhite, color3 = kWhite;
    float multiplier = 1;
  };

  /// A part of the look that decides about itself while the look is composed. False: it removed
  /// itself, so its children are not visited.
  class IHeroSetup {
   public:
    virtual ~IHeroSetup() = default;
    virtual bool HeroSetup(MonoHero& monoHero, PropertyBank& propertyBank) = 0;
  };

  /// An upgrade that adds ranks of soldiers to the banner.
  class IRankModifier {
   public:
    virtual ~IRankModifier() = default;
    virtual void ModifyRank(int& rankCount, const SerializableHeroUpgrade& upgrade) = 0;
  };

  void Setup(Shared<HeroDefinition> heroDef, const std::vector<HeroDefinition::Slot>& upgrades,
             Ref<Transform> swapSource, int seed, bool crop);
  void MakeHero(PropertyBank& propertyBank, const std::vector<HeroDefinition::Slot>& upgrades,
                bool crop);
  Routine<> UpdateAliveSprite(bool alive, bool memorialIfDead);
  static Routine<> BakeSprites(std::vector<Ref<MonoHero>> monoHeros);
  void UpdateLevel(int level);
  void SetMinionPrefab(Ref<Agent> agentPrefab) { SetMinionPrefab(std::move(agentPrefab), true); }
  /// Without `draw` the picture is baked and the portrait redrawn by the caller's next drawing
  /// (`UpdateLevel`, `DrawAll`), as when a class changes the soldier and the level at once.
  void SetMinionPrefab(Ref<Agent> agentPrefab, bool draw);
  void DrawMinion();
  void DrawAll();
  /// Soldier and commander sprites around a fresh bake of the soldier, each drawn once.
  void DrawAgents();
  void MaybeUpdateHero();
  void UpdateRankCount();
  void UpdateRankCount(const std::vector<HeroDefinition::Slot>& upgrades);
  void AddTaggedObject(const std::string& tag, Ref<SceneObject> object);
  void SetTaggedObjects(const std::string& tag, bool active);
  /// The objects that carry the tag, live or not.
  size_t TaggedCount(const std::string& tag) const {
    const auto found = taggedObjects.find(tag);
    return found == taggedObjects.end() ? 0 : found->second.size();
  }
  /// Throws for a key that the look has no colour for.
  SubscribableColor& GetColor(const std::string& key);
  static void InitializePools();
  void Destroy();

  Ref<Sprite> flag() override;
  /// The flag drawn again with its cloth left pale, for a pennant that the interface tints in the
  /// hero's colour, with the borders of a pennant: the pole and the cloth's outline, so that the
  /// column just inside the cloth's left edge is what a long pennant stretches. Drawn when first
  /// asked for, and again with the flag from then on.
  Ref<Sprite> pennant();
  Ref<Sprite> mapFlag() override { return mapFlagSprite; }
  Ref<Sprite> agentSpriteMinion() override;
  Ref<Sprite> agentSpriteHero() override;
  Ref<Sprite> iconHead() override;
  Ref<Sprite> iconBackground() override;

  Ref<Agent> minionPrefab() const { return minion; }
  LivingState GetLivingState() const { return livingState; }
  int Seed() const { return seed; }
  Ref<Transform> SrcHead() const { return srcHead; }
  const Shared<HeroDefinition>& HeroDef() const { return heroDef; }
  /// Points at a new record of the same hero, as when a replay brings back its earlier state.
  void RelinkHeroDef(Shared<HeroDefinition> def) { heroDef = std::move(def); }
  Ref<RenderTexture> AgentTexture() const { return agentTexture; }

  void OnDestroy() override;

  Ref<ComposedSprite> bannerSpriteGen;
  Ref<ComposedSprite> agentSpriteMinionGen;
  Ref<ComposedSprite> agentSpriteHeroGen;
  Ref<ComposedSprite> iconHeadGen;
  Ref<ComposedSprite> iconBackgroundGen;
  Ref<SpriteRenderer> traitSpriteBanner;
  Ref<SpriteRenderer> traitSpriteIcon;
  Ref<SpriteRenderer> traitInverter;
  /// Drawn for the marker's size: the banner itself, shrunk to it, would read as a blot. Given by
  /// the campaign's hero generator.
  Ref<Sprite> mapFlagSprite;
  std::vector<Shared<KeyedColor>> colors;
  std::vector<Shared<LevelColor>> levelColors;
  std::vector<Shared<SubscribableColor>> simpleColors;
  Ref<Agent> defaultMinionPrefab;
  Ref<Transform> agentContainer;

  Event<Ref<Agent>> onMinionPrefabChanged;
  Event<bool> onAlive;
  Event<int> onLevel;

  PropertySet agentBlock;  ///< Binds the soldier's picture as "_MainTex".

 private:
  void MaybeInitialize();
  Routine<> SwitchLivingState(bool alive, bool memorialIfDead);
  void RecursiveSetup(Ref<Transform> object, PropertyBank& bank);
  void CropPortrait(bool giant);
  void ComposeBanner(Ref<HeroUpgradeDefinition> trait, PropertyBank& bank, bool crop);
  void RedrawBackground();
  /// Draws the pale flag at the flag's size, with the pennant's borders.
  void DrawPennant();
  /// Draws the pale flag again once it has been asked for: after every drawing of the flag.
  void MaybeRedrawPennant();

  Shared<HeroDefinition> heroDef;
  int seed = 0;
  Ref<Transform> srcHead;
  Ref<Agent> minion;
  int lastLevel = -1;
  /// The banner colour in the soldier sprite's swatch, as last drawn by `DrawAgents`.
  std::optional<Color> swatchColor;
  Ref<RenderTexture> agentTexture;
  Rect headRect;
  Vec4 pennantBorder{0};  ///< Left, bottom, right, top, in the flag's pixels.
  /// Draws the banner's parts again. Made when a pennant is first asked for, so that a look that
  /// never shows one takes no room for it in the sheet.
  Ref<ComposedSprite> pennantSpriteGen;
  bool initialized = false;
  LivingState livingState = LivingState::NotSet;
  std::vector<Ref<SpriteRenderReference>> ranks;
  std::map<std::string, std::vector<Ref<SceneObject>>> taggedObjects;
  std::map<std::string, SubscribableColor*> colorDict;
  std::vector<std::unique_ptr<SubscribableColor>> ownColors;
};

}  // namespace skerwind
