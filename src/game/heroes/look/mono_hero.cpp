/*
 * Composes a hero's look from layered parts and keeps its portrait, banner and soldier sprites up
 * to date. Setup initializes the look, then MakeHero resolves the parts through the property bank,
 * fits the portrait and banner and draws the sprites. Colours are shared by key: parts subscribe
 * to them, and a pushed colour reaches its listeners, but the sprites must be redrawn to show it.
 * The soldier is baked into a texture, so the sprites that show it are drawn after the bake. Later
 * changes of level, life or soldier have their own methods, which redraw what they touch.
 */
#include "game/heroes/look/mono_hero.h"

#include <optional>
#include <stdexcept>

#include "engine/core/clone.h"
#include "engine/core/lifetime.h"
#include "engine/math/random.h"
#include "game/foundation/pools/list_pool.h"
#include "game/foundation/variation/seeded_component.h"
#include "game/foundation/variation/sprite_swapper.h"
#include "game/foundation/variation/swappable.h"
#include "game/heroes/generation/hero_generator_ui.h"
#include "game/heroes/look/hero_parts.h"
#include "game/heroes/upgrades/hero_traits.h"
#include "game/render/psd_group.h"
#include "game/render/shader_id.h"
#include "game/render/sheets/agent_texture_baker.h"
#include "game/render/sheets/composed_sprite.h"
#include "game/render/units/sprite_animator.h"
#include "game/units/agent.h"

namespace skerwind {

DECLARE(MonoHero::SubscribableColor) { FIELDS(key, color); }
DECLARE(MonoHero::KeyedColor) { FIELDS(gradient, defaultColor); }
DECLARE(MonoHero::LevelColor) { FIELDS(color0, color1, color2, color3, multiplier); }
DECLARE(MonoHero) {
  FIELDS(bannerSpriteGen, agentSpriteMinionGen, agentSpriteHeroGen, iconHeadGen, iconBackgroundGen,
         traitSpriteBanner, traitSpriteIcon, traitInverter, colors, levelColors, simpleColors,
         defaultMinionPrefab, agentContainer, onMinionPrefabChanged, onAlive, onLevel);
}

// The listener gets the current colour immediately, even when it is already registered, so it need
// not wait for the next push.
void MonoHero::SubscribableColor::Subscribe(const Action<Color>& f) {
  f(color);
  // A part composed again on the same look is already listening.
  if (setFuncs.Contains(f)) return;
  setFuncs.Add(f);
  ++subscribers;
}

// An unknown listener is ignored, which keeps the subscriber count in step with the list.
void MonoHero::SubscribableColor::Unsubscribe(const Action<Color>& f) {
  if (!setFuncs.Contains(f)) return;
  setFuncs.Remove(f);
  --subscribers;
}

void MonoHero::SubscribableColor::PushColor() { setFuncs(color); }

// The colour is stored before the listeners run, so a later subscriber starts from the same value.
void MonoHero::SubscribableColor::PushColor(Color c) {
  color = c;
  PushColor();
}

void MonoHero::KeyedColor::PickColor() { PushColor(gradient.Evaluate(Random::Value())); }

// Levels 0 to 3 have their own colours, and any other level gives white. The multiplier scales
// red, green and blue but not alpha: 0.5 turns (0.8, 0.6, 0.4, 1) into (0.4, 0.3, 0.2, 1).
Color MonoHero::LevelColor::Get(int level) const {
  const Color multiplyColor(multiplier, multiplier, multiplier, 1);
  switch (level) {
    case 0:
      return color0 * multiplyColor;
    case 1:
      return color1 * multiplyColor;
    case 2:
      return color2 * multiplyColor;
    case 3:
      return color3 * multiplyColor;
    default:
      return kWhite * multiplyColor;
  }
}

void MonoHero::LevelColor::SetLevel(int level) { PushColor(Get(level)); }

// Initializes the look if needed, because the keys are registered there. An unknown key throws, so
// a misspelt key on a part shows up at composition.
MonoHero::SubscribableColor& MonoHero::GetColor(const std::string& key) {
  MaybeInitialize();
  const auto found = colorDict.find(key);
  if (found == colorDict.end()) {
    throw std::runtime_error(fmt::format("the look {} has no colour '{}'", Name(), key));
  }
  return *found->second;
}

void MonoHero::MaybeInitialize() {
  if (initialized) return;
  // Set before the work starts, because GetColor and SetMinionPrefab call MaybeInitialize
  // themselves and would otherwise recurse without end.
  initialized = true;
  for (const Shared<LevelColor>& level : levelColors) level->color = level->Get(0);
  // The dictionary holds plain pointers into the colour lists, so entries must not be destroyed
  // while the look is in use. A key may occur only once across all the lists, the two colours made
  // below included.
  const auto add = [&](SubscribableColor& color) {
    if (!colorDict.emplace(color.key, &color).second) {
      throw std::runtime_error(
          fmt::format("the look {} has the colour '{}' twice", Name(), color.key));
    }
  };
  for (const Shared<KeyedColor>& color : colors) add(*color);
  for (const Shared<LevelColor>& color : levelColors) add(*color);
  for (const Shared<SubscribableColor>& color : simpleColors) add(*color);
  // Remembers the full head area before CropPortrait shrinks the sprite's rectangle; a later crop
  // measures against this one again.
  if (iconHeadGen) headRect = iconHeadGen->rect();
  // These two colours belong to the look itself. Each is allocated separately, so the pointer in
  // the dictionary stays valid when the list grows.
  for (const char* key : {"Banner", "DimPattern"}) {
    auto& made = ownColors.emplace_back(std::make_unique<SubscribableColor>());
    made->key = key;
    add(*made);
  }
  // The soldier instance made under this container stays hidden in the scene; it is there for the
  // baker to draw.
  if (agentContainer) agentContainer->sceneObject->SetActive(false);
  agentTexture = RenderTexture::Create(256, 256, DepthBuffer::WithStencil);
  agentBlock.SetTexture(ShaderId::mainTexId, agentTexture);
  // Indexing creates an empty list for each of these tags.
  for (const char* tag : {"Alive", "Dead", "Blood"}) taggedObjects[tag];
  // The overlay's reference draws the head once, whatever the squad's size.
  ranks = GetComponentsInChildren<SpriteRenderReference>(Inactive::Include);
  if (iconHeadGen) {
    std::erase_if(ranks, [&](const Ref<SpriteRenderReference>& rank) {
      return rank->GetComponentInParent<ComposedSprite>(Inactive::Include) == iconHeadGen;
    });
  }
  if (ranks.empty()) throw std::runtime_error(fmt::format("the look {} has no ranks", Name()));
  // Comes last because it may place a soldier in the container, which is set up above.
  SetMinionPrefab(defaultMinionPrefab);
}

// The definition must not be null. The banner colour is pushed before composing so that the first
// drawing already uses it, and the change of living state is finished here rather than spread over
// frames.
void MonoHero::Setup(Shared<HeroDefinition> hero, const std::vector<HeroDefinition::Slot>& upgrades,
                     Ref<Transform>, int heroSeed, bool crop) {
  heroDef = std::move(hero);
  seed = heroSeed;
  MaybeInitialize();
  GetColor("Banner").PushColor(heroDef->GetColor());
  MakeHero(heroDef->propertyBank, upgrades, crop);
  UpdateAliveSprite(heroDef->Alive(), true).Finish();
}

namespace {

/// How far in from its outline the cloth of a pennant is plain, in world units of the banner.
constexpr float kClothEdge = 0.03f;

// If several upgrades are traits, the last one wins; the result is null when there is none.
Ref<HeroUpgradeDefinition> TraitOf(const std::vector<HeroDefinition::Slot>& upgrades) {
  Ref<HeroUpgradeDefinition> trait;
  for (const HeroDefinition::Slot& upgrade : upgrades) {
    const Ref<HeroUpgradeDefinition> def = SerializableHeroUpgrade::DefinitionOf(upgrade);
    if (def && def->TypeEnum() == HeroUpgradeTypeEnum::Trait) trait = def;
  }
  return trait;
}

bool IsGiant(const Ref<HeroUpgradeDefinition>& trait) {
  return static_cast<bool>(trait.As<HeroTraitGiant>());
}

/// A search of components below an object into a pooled list, handed back when it ends.
template <class T>
class Walker {
 public:
  static constexpr size_t kCapacity = 16;
  Walker(const SceneMember& root, Inactive inactive) : list(ListPool<Ref<T>>::GetList(kCapacity)) {
    root.GetComponentsInChildren(list, inactive);
  }
  /// The components on the object itself.
  explicit Walker(const SceneMember& self) : list(ListPool<Ref<T>>::GetList(kCapacity)) {
    self.GetComponents(list);
  }
  // The list goes back to the pool on every way out of the scope, an early return or an exception
  // included.
  ~Walker() { ReturnToListPool(list); }
  // A copy would hand a second list back to the pool.
  Walker(const Walker&) = delete;
  Walker& operator=(const Walker&) = delete;

  auto begin() const { return list.begin(); }
  auto end() const { return list.end(); }
  auto rbegin() const { return list.rbegin(); }
  auto rend() const { return list.rend(); }

 private:
  std::vector<Ref<T>> list;
};

// The whole word must match: "Cloth" does not find a layer with only "Cloth2".
bool HasWord(PsdGroup& group, std::string_view word) {
  if (group.splitName.empty()) group.SetupSplitName();
  return std::ranges::find(group.splitName, word) != group.splitName.end();
}

// A swapper above the look is preferred to the one in the generator's screen. With neither, the
// result is null and MakeHero composes the parts as they are.
Ref<SpriteSwapper> FindSwapper(const MonoHero& hero) {
  if (const auto above = hero.GetComponentInParent<SpriteSwapper>(Inactive::Include)) return above;
  if (HeroGeneratorUI::instance) {
    return HeroGeneratorUI::instance->GetComponentInChildren<SpriteSwapper>(Inactive::Include);
  }
  return {};
}

}  // namespace

void MonoHero::MakeHero(PropertyBank& propertyBank,
                        const std::vector<HeroDefinition::Slot>& upgrades, bool crop) {
  MaybeInitialize();
  const Ref<HeroUpgradeDefinition> trait = TraitOf(upgrades);
  // The tag goes in before any part is swapped or picked, so that those choices can take it into
  // account.
  if (trait && trait->UniqueId().find("ExtraArmor") != std::string::npos) {
    propertyBank.AddTag("Base", "Helmut");
  }
  // The head is known only after an earlier composition, so the first one skips this. The steps
  // below build on the head's current position and scale, which would add up from one composition
  // to the next on the same head.
  if (srcHead) {
    const Walker<IOnReset> resets(*this, Inactive::Include);
    // Resets run in the reverse of the search order, and the check passes over an entry that an
    // earlier reset took away.
    for (auto it = resets.rbegin(); it != resets.rend(); ++it) {
      if (*it) (*it)->OnReset();
    }
    srcHead->SetLocalPosition(kZero);
    srcHead->SetLocalScale(Vec3(1));
    srcHead->SetLocalRotation(kNoRotation);
  }
  for (const Shared<KeyedColor>& color : colors) {
    const Color picked = propertyBank.PickColor(
        color->key, [&] { return color->gradient.Evaluate(Random::Value()); });
    // Kept as the colour SwitchLivingState returns to when it has to undo the grey of the dead.
    color->defaultColor = picked;
    color->PushColor(picked);
  }
  if (const Ref<SpriteSwapper> swapper = FindSwapper(*this))
    swapper->Swap(propertyBank, transform, seed);

  // Looked up after the swap, since the swap may have replaced the head found last time.
  if (iconBackgroundGen) {
    if (const auto head = iconBackgroundGen->GetComponentInChildren<Swappable>(Inactive::Include)) {
      srcHead = head->transform;
    }
  }
  if (srcHead) {
    // Compares the layers' plain area with the same area weighted by world scale, and scales the
    // head part of the way against the difference. For 4 and 5 the ratio is 0.8, and moving it 0.4
    // of the way to 1 gives 0.88.
    float area = 0, scaledArea = 0;
    for (const Ref<PsdGroup>& group : Walker<PsdGroup>(*this, Inactive::Skip)) {
      const float a = group->innerRect.width * group->innerRect.height;
      const Vec3 scale = group->transform->WorldScale();
      area += a;
      scaledArea += a * (scale.x + scale.y) / 2;
    }
    // Guards the division when no active layer has any area.
    if (scaledArea > 0) {
      const float k = Lerp(area / scaledArea, 1.0f, 0.4f);
      srcHead->SetLocalScale(srcHead->LocalScale() * Vec3(k, k, 1));
    }
    // "Male" raises the head by 0.05, any other value lowers it by 0.1, and a bank without the key
    // leaves it in place.
    if (const auto gender = propertyBank.TryGetValue("Gender")) {
      const float f = *gender == "Male" ? 0.05f : -0.1f;
      srcHead->SetLocalPosition(srcHead->LocalPosition() +
                                srcHead->InverseTransformDirection(kUp * f));
    }
    // Replaces the position and the x and y scale worked out above, so for a giant the earlier
    // adjustments do not count.
    if (IsGiant(trait)) {
      srcHead->SetLocalPosition(Vec3(0.26f, 0.7f, 0));
      const Vec3 scale = srcHead->LocalScale();
      srcHead->SetLocalScale(Vec3(1.15f, 1.15f, scale.z));
    }
    // The overlay draws the head again where its reference stands: there it must stand where the
    // head stands in the portrait, so that what leaves the frame lies over the head inside it.
    // The swap put a new head in place of the old: the overlay follows it.
    if (iconHeadGen) {
      for (const Ref<SpriteRenderReference>& reference :
           iconHeadGen->GetComponentsInChildren<SpriteRenderReference>(Inactive::Include)) {
        reference->reference = srcHead;
        reference->transform->SetLocalPosition(srcHead->LocalPosition());
        reference->transform->SetLocalScale(srcHead->LocalScale());
        reference->transform->SetLocalRotation(srcHead->LocalRotation());
      }
    }
  }
  if (agentSpriteMinionGen) {
    // The soldier's sprite drops the parts tagged for the hero before setup runs, so they register
    // no tags and subscribe to no colours.
    for (const Ref<HeroTag>& tag : Walker<HeroTag>(*agentSpriteMinionGen, Inactive::Include)) {
      if (tag && tag->key == "Hero") DetachAndDestroy(tag->sceneObject);
    }
  }
  if (agentSpriteHeroGen) {
    for (const Ref<HeroLevelDependent>& part :
         Walker<HeroLevelDependent>(*agentSpriteHeroGen, Inactive::Include)) {
      if (!part) continue;
      // A part that ends at level 0 is removed from the hero's sprite, and the others begin one
      // level earlier: a range of 2 to 3 becomes 1 to 3 and shows from squad level 2. This comes
      // before RecursiveSetup because HeroLevelDependent applies its range there.
      if (part->maxLevel == 0) {
        DetachAndDestroy(part->sceneObject);
      } else {
        part->minLevel -= 1;
      }
    }
  }
  RecursiveSetup(transform, propertyBank);
  // Cropping measures the active sprites, so it has to wait until setup has removed or hidden
  // parts.
  if (crop) CropPortrait(IsGiant(trait));
  if (traitSpriteIcon) traitSpriteIcon->sprite = trait ? trait->GetSprite() : nullptr;
  ComposeBanner(trait, propertyBank, crop);
  // The rank count is settled before DrawAll, so the drawing already has the right number of
  // soldiers.
  UpdateRankCount(upgrades);
  DrawAll();
}

// On each object the generators run first, then the setup parts, then the children. A part that
// returns false ends the work on that object and everything below it.
void MonoHero::RecursiveSetup(Ref<Transform> object, PropertyBank& bank) {
  if (!object) return;
  for (const Ref<IOnGenerate>& generate : Walker<IOnGenerate>(*object)) {
    if (generate) generate->OnGenerate(bank, seed);
  }
  {
    // The inner block hands the list back before the walk goes deeper, so nested calls do not each
    // hold one.
    const Walker<IHeroSetup> parts(*object);
    for (const Ref<IHeroSetup>& part : parts) {
      if (part && !part->HeroSetup(*this, bank)) return;
    }
  }
  // Going from the last child to the first keeps the remaining indices valid when a child removes
  // itself: of three children, removing index 2 leaves 1 and 0 in place. The checks cover an
  // object or children lost during setup.
  for (int i = object ? object->ChildCount() - 1 : -1; i >= 0 && object; --i) {
    if (i < object->ChildCount()) RecursiveSetup(object->Child(i), bank);
  }
}

// Shrinks the head overlay to the part of the figure that sticks out of the portrait's frame.
void MonoHero::CropPortrait(bool giant) {
  if (!iconHeadGen || !iconBackgroundGen) return;
  iconHeadGen->pivot = Vec2(0.5f, giant ? 0.04f : 0.08f);
  Rect frame = iconBackgroundGen->rect();
  // The frame is inset by 20 pixels at the left, right and bottom and by 40 at the top.
  frame = Rect::FromMinMax(frame.Min() + Vec2(20, 20), frame.Max() - Vec2(20, 40));
  const Mat4& toBackground = iconBackgroundGen->transform->WorldToLocal();
  const Mat4& toHead = iconHeadGen->transform->WorldToLocal();
  // Starting from infinity lets the first vertex found set both limits.
  Vec2 min(kInfinity), max(-kInfinity);
  bool found = false;
  for (const Ref<SpriteRenderer>& renderer : Walker<SpriteRenderer>(*this, Inactive::Skip)) {
    if (!renderer || !renderer->sprite) continue;
    const Mat4& toWorld = renderer->transform->LocalToWorld();
    for (const Vec3& vertex : renderer->sprite->GetGeometry().positions) {
      const Vec3 w = MultiplyPoint(toWorld, vertex);
      const Vec2 b = Vec2(MultiplyPoint(toBackground, w)) * iconBackgroundGen->pixelsPerUnit;
      // Vertices inside the frame are covered by the background sprite, so they do not enlarge the
      // overlay.
      if (frame.Contains(b)) continue;
      const Vec2 h = Vec2(MultiplyPoint(toHead, w)) * iconHeadGen->pixelsPerUnit;
      // Tested against the area remembered at initialization, not the overlay's present rectangle,
      // which an earlier crop may have shrunk.
      if (!headRect.Contains(h)) continue;
      min = glm::min(min, h);
      max = glm::max(max, h);
      found = true;
    }
  }
  const Vec3 corner = iconBackgroundGen->transform->TransformPoint(Vec3(frame.Max(), 0));
  const float y0 = std::min(min.y, MultiplyPoint(toHead, corner).y);
  if (found && max.x > min.x && max.y > y0) {
    iconHeadGen->SetRect(Rect::FromMinMax(Vec2(min.x - 4, y0 - 4), max + Vec2(4)));
  } else {
    // Nothing usable lies outside the frame, so the overlay is cut down to a tiny sprite.
    iconHeadGen->size = Vec2(2, 2);
  }
}

// Fits the trait's picture into the banner, moves the emblem into place, and derives the borders
// that let the flag and the pennant stretch without distorting their edges.
void MonoHero::ComposeBanner(Ref<HeroUpgradeDefinition> trait, PropertyBank& bank, bool crop) {
  if (!bannerSpriteGen) return;
  std::vector<Ref<PsdGroup>> groups = ListPool<Ref<PsdGroup>>::GetList(32);
  bannerSpriteGen->GetComponentsInChildren(groups, Inactive::Include);
  Ref<PsdGroup> emblem, slot;
  for (const Ref<PsdGroup>& group : groups) {
    if (!emblem && HasWord(*group, "Banner2")) emblem = group;
    if (!slot && HasWord(*group, "IconSlot2")) slot = group;
  }
  if (!emblem || !slot) {
    // This list is no Walker, so it has to be handed back by hand before the throw.
    ReturnToListPool(groups);
    throw std::runtime_error(fmt::format("the banner of {} has no emblem or slot", Name()));
  }
  const Ref<Transform> banner = bannerSpriteGen->transform;
  if (trait && traitSpriteBanner) {
    traitSpriteBanner->sprite = trait->GetSprite();
    if (traitSpriteBanner->sprite) {
      const Bounds bounds = traitSpriteBanner->GetBounds();
      const Ref<Transform> parent = traitSpriteBanner->transform->Parent();
      // The picture's centre is taken in its parent's space; subtracting it below brings that
      // centre to the parent's origin, wherever the sprite's own pivot lies.
      const Vec3 centre = parent ? parent->InverseTransformPoint(bounds.center) : bounds.center;
      traitSpriteBanner->transform->SetLocalPosition(traitSpriteBanner->transform->LocalPosition() -
                                                     centre);
      const Vec3 slotScale = slot->transform->WorldScale();
      const Vec3 size = bounds.Size();
      const Vec3 scale = emblem->transform->LocalScale();
      // The emblem grows by the ratio of the picture to the slot: a picture 2 wide over a slot 1
      // wide at world scale 0.5 multiplies the x scale by 4.
      emblem->transform->SetLocalScale(
          Vec3(scale.x * size.x / (slot->innerRect.width * slotScale.x),
               scale.y * size.y / (slot->innerRect.height * slotScale.y), scale.z));
    }
    // The picture takes the slot's place, and the hidden slot no longer counts in the bounds
    // measured below.
    slot->sceneObject->SetActive(false);
    if (traitInverter) {
      traitInverter->sceneObject->SetActive(bank.PickBool("MetaTrait", [] { return false; }));
    }
  } else {
    if (traitSpriteBanner) traitSpriteBanner->sprite = {};
    if (traitInverter) traitInverter->sceneObject->SetActive(false);
  }
  // The slot's position is read after the scaling above, which may have moved it.
  emblem->transform->SetLocalPosition(emblem->transform->LocalPosition() -
                                      banner->InverseTransformPoint(slot->transform->Position()));

  // Both limits start at the emblem, so they stay finite even if no group below qualifies.
  Vec3 low = emblem->transform->Position(), high = low;
  std::optional<Bounds> cloth;
  for (const Ref<PsdGroup>& group : groups) {
    // Hidden groups and decals do not widen the flag.
    if (!group->sceneObject->IsActiveInHierarchy() || HasWord(*group, "Decal")) continue;
    const Bounds inner = group->innerBounds();
    // Begins with no size at the first corner and grows to hold both, so nothing but the layer
    // itself enters the bounds.
    Bounds placed(group->transform->TransformPoint(inner.Min()), Vec3(0));
    for (const Vec3& corner : {inner.Min(), inner.Max()}) {
      const Vec3 w = group->transform->TransformPoint(corner);
      low = glm::min(low, w);
      high = glm::max(high, w);
      placed.Encapsulate(w);
    }
    if (!cloth && HasWord(*group, "Cloth")) cloth = placed;
  }
  ReturnToListPool(groups);
  const float ppu = bannerSpriteGen->pixelsPerUnit;
  // A rectangle of the world in the flag's pixels.
  const auto pixels = [&](Vec3 from, Vec3 to) {
    const Vec2 a = Vec2(banner->InverseTransformPoint(from)) * ppu;
    const Vec2 b = Vec2(banner->InverseTransformPoint(to)) * ppu;
    return Rect::FromMinMax(glm::min(a, b), glm::max(a, b));
  };
  const Rect inner = pixels(low, high);
  Rect outer = Rect::FromMinMax(inner.Min() - Vec2(8), inner.Max() + Vec2(8));
  if (crop) {
    bannerSpriteGen->SetRect(outer);
  } else {
    outer = bannerSpriteGen->rect();
  }
  // The order is left, bottom, right, top. With cropping each border is 8 pixels, the margin added
  // above; without it the border is whatever the sprite's existing rectangle leaves around the
  // art.
  bannerSpriteGen->border = Vec4(inner.XMin() - outer.XMin(), inner.YMin() - outer.YMin(),
                                 outer.XMax() - inner.XMax(), outer.YMax() - inner.YMax());
  // The pennant keeps whole the pole and the cloth's outline: the column it stretches into a long
  // body lies just inside the cloth's left edge, under the pole, and the tail stays in its band.
  const Rect body = cloth ? pixels(cloth->Min(), cloth->Max()) : inner;
  // The edge is converted to pixels, 3 of them at 100 pixels per unit, and taken off the left,
  // right and top but not the bottom.
  const Rect plain =
      Rect::FromMinMax(body.Min() + Vec2(kClothEdge * ppu, 0), body.Max() - Vec2(kClothEdge * ppu));
  pennantBorder = Vec4(plain.XMin() - outer.XMin(), inner.YMin() - outer.YMin(),
                       outer.XMax() - plain.XMax(), outer.YMax() - plain.YMax());
}

// Initialization happens at the call itself, outside the coroutine that spreads the change over
// frames.
Routine<> MonoHero::UpdateAliveSprite(bool alive, bool memorialIfDead) {
  MaybeInitialize();
  return SwitchLivingState(alive, memorialIfDead);
}

Routine<> MonoHero::SwitchLivingState(bool alive, bool memorialIfDead) {
  const LivingState state = alive            ? LivingState::Alive
                            : memorialIfDead ? LivingState::Memorial
                                             : LivingState::Killed;
  const bool memorial = memorialIfDead && !alive;
  // A repeated request for the current state costs nothing. The state is recorded before the first
  // wait, so the same request arriving during the change also ends here.
  if (state == livingState) co_return;
  livingState = state;
  SetTaggedObjects("Alive", alive);
  co_yield NextFrame();
  SetTaggedObjects("Dead", !alive);
  co_yield NextFrame();
  onAlive(alive);
  co_yield NextFrame();
  const Color dead(0.9f, 0.9f, 0.9f, 1);
  // The pattern drops to half opacity only for a memorial.
  GetColor("DimPattern").PushColor(Color(1, 1, 1, memorial ? 0.5f : 1));
  for (const Shared<KeyedColor>& color : colors) {
    // Skin turns grey for any dead hero, the other colours only for a memorial, and "Guilded"
    // keeps its colour throughout.
    if (color->key == "Skin") {
      color->PushColor(alive ? color->defaultColor : dead);
    } else if (color->key != "Guilded") {
      color->PushColor(memorial ? dead : color->defaultColor);
    }
  }
  // The redraws come after all the colours are pushed, with a frame between them to spread the
  // cost.
  if (iconHeadGen) iconHeadGen->MaybeRedraw();
  co_yield NextFrame();
  RedrawBackground();
  co_yield NextFrame();
  if (bannerSpriteGen) bannerSpriteGen->MaybeRedraw();
  MaybeRedrawPennant();
}

// Draws one kind of sprite for one hero per frame, in five passes, so four heroes take twenty
// steps. The list is taken by value because the coroutine outlives the call, and each hero is
// checked again since it may be gone by a later frame.
Routine<> MonoHero::BakeSprites(std::vector<Ref<MonoHero>> monoHeros) {
  for (const Ref<MonoHero>& hero : monoHeros) {
    if (hero && hero->bannerSpriteGen) hero->bannerSpriteGen->Draw();
    if (hero) hero->MaybeRedrawPennant();
    co_yield NextFrame();
  }
  for (const Ref<MonoHero>& hero : monoHeros) {
    if (hero && hero->agentSpriteHeroGen) hero->agentSpriteHeroGen->Draw();
    co_yield NextFrame();
  }
  for (const Ref<MonoHero>& hero : monoHeros) {
    if (hero && hero->agentSpriteMinionGen) hero->agentSpriteMinionGen->Draw();
    if (hero) hero->RedrawBackground();
    co_yield NextFrame();
  }
  for (const Ref<MonoHero>& hero : monoHeros) {
    if (hero && hero->iconHeadGen) hero->iconHeadGen->Draw();
    co_yield NextFrame();
  }
  for (const Ref<MonoHero>& hero : monoHeros) {
    if (hero && hero->iconBackgroundGen) hero->iconBackgroundGen->Draw();
    co_yield NextFrame();
  }
}

void MonoHero::RedrawBackground() {
  if (iconBackgroundGen) iconBackgroundGen->MaybeRedraw();
}

// Listeners and colours take the new level before anything is drawn, so the sprites show both.
void MonoHero::UpdateLevel(int level) {
  MaybeInitialize();
  onLevel(level);
  for (const Shared<LevelColor>& color : levelColors) color->SetLevel(level);
  if (minion) {
    // The definition's level is preferred for the soldier; the argument serves a look without a
    // definition.
    minion->SetLevel(heroDef ? heroDef->SquadLevel() : level);
    minion->UpdateVisuals();
  }
  DrawAgents();
  RedrawBackground();
  if (iconHeadGen) iconHeadGen->Draw();
}

// Replaces the soldier. A null prefab leaves the look without one, and with draw off the new
// soldier is not baked here, while the sprites that show it are still marked for redrawing.
void MonoHero::SetMinionPrefab(Ref<Agent> agentPrefab, bool draw) {
  MaybeInitialize();
  if (minion) DetachAndDestroy(minion->sceneObject);
  minion = {};
  if (agentSpriteMinionGen) agentSpriteMinionGen->SetDirty();
  if (agentSpriteHeroGen) agentSpriteHeroGen->SetDirty();
  if (agentPrefab && agentContainer) {
    minion = Instantiate(agentPrefab, agentContainer);
    minion->transform->SetLocalPosition(kZero);
    const auto animator = minion->GetComponentInChildren<SpriteAnimator>(Inactive::Include);
    // The soldier sprite is drawn from layers and the baked picture, never from the instance, so
    // drawing it here cannot come back to the soldier.
    if (animator && agentSpriteMinionGen) animator->SetSprite2(agentSpriteMinionGen->sprite());
    minion->UpdateVisuals();
  }
  // Before the look's first drawing nothing shows the picture, and that drawing bakes it.
  if (draw && lastLevel >= 0) DrawMinion();
  // The sprites that show the picture show the old one until they are drawn again.
  if (minion && agentSpriteMinionGen) agentSpriteMinionGen->SetDirty();
  if (minion && agentSpriteHeroGen) agentSpriteHeroGen->SetDirty();
  if (draw) RedrawBackground();
  onMinionPrefabChanged(minion);
}

// Without a baker or a soldier the texture keeps what it held.
void MonoHero::DrawMinion() {
  MaybeInitialize();
  if (const auto baker = AgentTextureBaker::Instance(); baker && minion) {
    baker->Draw(minion, 0, 0.7f, agentTexture);
  }
}

void MonoHero::DrawAgents() {
  // The baked soldier reads the hero's colour from the swatch in the soldier sprite, so that
  // sprite is drawn before the bake only when its swatch is missing or shows another colour. The
  // two sprites that show the baked picture are then drawn once, after it.
  const Color banner = GetColor("Banner").color;
  if (agentSpriteMinionGen && minion &&
      (!agentSpriteMinionGen->CurrentSprite() || !swatchColor || !(*swatchColor == banner))) {
    agentSpriteMinionGen->Draw();
  }
  DrawMinion();
  if (agentSpriteMinionGen) {
    agentSpriteMinionGen->Draw();
    // Remembered so that the next call with the same banner colour can skip the drawing before the
    // bake.
    swatchColor = banner;
  }
  if (agentSpriteHeroGen) agentSpriteHeroGen->Draw();
}

void MonoHero::DrawAll() {
  MaybeInitialize();
  if (bannerSpriteGen) bannerSpriteGen->Draw();
  MaybeRedrawPennant();
  DrawAgents();
  RedrawBackground();
  if (iconHeadGen) iconHeadGen->Draw();
  // Records the level just drawn, so MaybeUpdateHero does not repeat the work on the next request
  // for a sprite.
  lastLevel = heroDef ? heroDef->SquadLevel() : 0;
}

// Called when a sprite is requested, so a change of squad level is drawn only once someone needs
// the picture.
void MonoHero::MaybeUpdateHero() {
  MaybeInitialize();
  const int level = heroDef ? heroDef->SquadLevel() : 0;
  if (level == lastLevel) return;
  lastLevel = level;
  if (agentSpriteMinionGen) agentSpriteMinionGen->Draw();
  if (agentSpriteHeroGen) agentSpriteHeroGen->Draw();
  RedrawBackground();
  if (iconHeadGen) iconHeadGen->Draw();
}

void MonoHero::UpdateRankCount() {
  if (heroDef) UpdateRankCount(heroDef->Upgrades());
}

void MonoHero::UpdateRankCount(const std::vector<HeroDefinition::Slot>& upgrades) {
  MaybeInitialize();
  int extra = 0;
  for (const HeroDefinition::Slot& upgrade : upgrades) {
    const Ref<HeroUpgradeDefinition> def = SerializableHeroUpgrade::DefinitionOf(upgrade);
    // The cast gives null for an upgrade that does not change the ranks, and for a missing
    // definition. The others adjust the same running total in the order of the list.
    if (auto* modifier = dynamic_cast<IRankModifier*>(def.Get()))
      modifier->ModifyRank(extra, *upgrade);
  }
  // The first rank stands for all of them, since they are always set together below; an unchanged
  // count saves a redraw.
  if (ranks.empty() || !ranks.front() || ranks.front()->extraCount == extra) return;
  for (const Ref<SpriteRenderReference>& rank : ranks) {
    if (rank) rank->extraCount = extra;
  }
  RedrawBackground();
}

void MonoHero::AddTaggedObject(const std::string& tag, Ref<SceneObject> object) {
  MaybeInitialize();
  std::vector<Ref<SceneObject>>& list = taggedObjects[tag];
  // Parts swapped out since the last composition are gone; parts composed again are there already.
  std::erase_if(list, [this](const Ref<SceneObject>& kept) {
    return !kept || !kept->transform->IsChildOf(transform);
  });
  if (std::ranges::find(list, object) == list.end()) list.push_back(object);
}

void MonoHero::SetTaggedObjects(const std::string& tag, bool active) {
  MaybeInitialize();
  const auto found = taggedObjects.find(tag);
  // A tag that no part has used is not an error.
  if (found == taggedObjects.end()) return;
  for (const Ref<SceneObject>& object : found->second) {
    if (object) object->SetActive(active);
  }
}

// Prepares list pools for six of the component types that composition searches for.
void MonoHero::InitializePools() {
  ListPool<Ref<PsdGroup>>::Initialize(32, 1);
  ListPool<Ref<SpriteRenderer>>::Initialize(32, 1);
  ListPool<Ref<HeroTag>>::Initialize(16, 1);
  ListPool<Ref<HeroLevelDependent>>::Initialize(16, 1);
  ListPool<Ref<IHeroSetup>>::Initialize(8, 1);
  ListPool<Ref<IOnGenerate>>::Initialize(8, 1);
}

void MonoHero::Destroy() {
  if (agentTexture) {
    agentTexture->Release();
    // The qualifier is needed: inside this class a plain Destroy would find the method itself.
    engine::Destroy(agentTexture);
  }
  // Clearing the reference makes a second call harmless.
  agentTexture = {};
}

void MonoHero::OnDestroy() { Destroy(); }

namespace {

Ref<Sprite> SpriteOf(const Ref<ComposedSprite>& composed) {
  return composed ? composed->sprite() : nullptr;
}

}  // namespace

Ref<Sprite> MonoHero::flag() {
  MaybeInitialize();
  return SpriteOf(bannerSpriteGen);
}
// Made on first request and reused afterwards; a look without a banner gives null and creates
// nothing.
Ref<Sprite> MonoHero::pennant() {
  // This also initializes the look, so the reference made below comes too late to be collected
  // among the ranks and keeps its count of one.
  const Ref<Sprite> own = flag();
  if (!own) return own;
  if (!pennantSpriteGen) {
    // Made here rather than in the template: the library's parts draw by their place among the
    // objects made before them, so a template that grew would change every look.
    pennantSpriteGen = SceneObject::Create("PaleBanner", transform)->AddComponent<ComposedSprite>();
    const Ref<SpriteRenderReference> copy = SceneObject::Create("Copy", pennantSpriteGen->transform)
                                                ->AddComponent<SpriteRenderReference>();
    copy->reference = bannerSpriteGen->transform;
    copy->count = 1;
    copy->width = 0;
    copy->offset = 0;
  }
  // Drawn here only while it has no picture; later changes of the banner reach it through
  // MaybeRedrawPennant.
  if (!pennantSpriteGen->CurrentSprite()) DrawPennant();
  return pennantSpriteGen->CurrentSprite();
}

void MonoHero::DrawPennant() {
  if (!pennantSpriteGen || !bannerSpriteGen) return;
  pennantSpriteGen->size = bannerSpriteGen->size;
  pennantSpriteGen->pivot = bannerSpriteGen->pivot;
  pennantSpriteGen->pixelsPerUnit = bannerSpriteGen->pixelsPerUnit;
  // A border of all zeros means none was worked out, and the flag's own border serves instead.
  pennantSpriteGen->border = pennantBorder == Vec4(0) ? bannerSpriteGen->border : pennantBorder;
  // The cloth's art is pale: drawn white it takes whatever colour the pennant is tinted with.
  SubscribableColor& banner = GetColor("Banner");
  // Copied by value, because pushing white overwrites the stored colour that has to be restored
  // after the drawing.
  const Color own = banner.color;
  banner.PushColor(kWhite);
  pennantSpriteGen->Draw();
  banner.PushColor(own);
}

// A pennant nobody has asked for yet is left undrawn.
void MonoHero::MaybeRedrawPennant() {
  if (pennantSpriteGen && pennantSpriteGen->CurrentSprite()) DrawPennant();
}

// Catches up with the squad's level first, as do the hero sprite and the background; the flag and
// the head only make sure the look is initialized.
Ref<Sprite> MonoHero::agentSpriteMinion() {
  MaybeUpdateHero();
  return SpriteOf(agentSpriteMinionGen);
}
Ref<Sprite> MonoHero::agentSpriteHero() {
  MaybeUpdateHero();
  return SpriteOf(agentSpriteHeroGen);
}
Ref<Sprite> MonoHero::iconHead() {
  MaybeInitialize();
  return SpriteOf(iconHeadGen);
}
Ref<Sprite> MonoHero::iconBackground() {
  MaybeUpdateHero();
  return SpriteOf(iconBackgroundGen);
}

}  // namespace skerwind
