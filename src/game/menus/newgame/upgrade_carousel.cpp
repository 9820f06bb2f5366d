/*
 * Runs a wrapping chooser, the views that draw it and a bar tinted by its state. `_rawIdx` is the
 * selection and changes at once; `currentPos` is what is on screen and chases it in LateUpdate.
 * Arrows, random picks and the inventory all end in SetRawIdx, which announces the change. Then a
 * snap shows one view at rest, or the spin draws the views on both sides of `currentPos`. Pooled
 * views are bound by Setup before Animate places them, and events carry the same steps to other
 * displays.
 */
#include "game/menus/newgame/upgrade_carousel.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/graphics/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/localize.h"
#include "engine/content/content.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/input/menus/ui_navigable.h"
#include "game/menus/inventory/meta_inventory_menu.h"
#include "game/uikit/layout/child_layouts.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/Menu/Inventory"}};
}  // namespace

namespace skerwind {

DECLARE(UpgradeCarousel) {
  FIELDS(label, prevArrow, nextArrow, alwaysShowEmpty);
  OPERATIONS(DecrementHandler, IncrementHandler, ShowInInventoryHandler);
}

DECLARE(UpgradeCarouselItem) {}

DECLARE(UpgradeCarouselDashAnimator) { FIELDS(driver, focusColor); }

namespace {

/// How many item views a carousel keeps from the start: one at rest, two while it spins.
constexpr int kItemViews = 2;
/// The spin: the share of the gap closed a second, and the least speed in positions a second.
constexpr float kSpinLerp = 8;
constexpr float kSpinStep = 3;

bool Contains(const std::vector<UpgradeCarousel::Upgrade>& list,
              const UpgradeCarousel::Upgrade& upgrade) {
  return std::ranges::find(list, upgrade) != list.end();
}

float MoveTowards(float current, float target, float maxStep) {
  if (std::abs(target - current) <= maxStep) return target;
  return current + (target > current ? maxStep : -maxStep);
}

}  // namespace

// ---- UpgradeCarousel ----

UpgradeCarousel& UpgradeCarousel::Initialize(std::string labelTerm) {
  std::vector<Ref<UpgradeCarouselItem>> views =
      GetComponentsInChildren<UpgradeCarouselItem>(Inactive::Include);
  // Views are optional. Without them the pool stays uninitialized, and the carousel still selects
  // and raises its events for whoever listens.
  if (!views.empty() && !items.IsInitialized()) {
    items.Init(views);
    items.ExpandTo(kItemViews);
  }
  if (const Ref<UINavigable> navigable = GetComponent<UINavigable>())
    navigable->onConsumedNavigation.Add(this, &Self::OnConsumedNavigation);
  interactible = GetComponent<UIInteractable>();
  if (interactible) interactible->onStateChanged.Add(this, &Self::OnInteractableStateChanged);
  if (label && !labelTerm.empty()) label->SetTerm(labelTerm);
  // Flashes only when SetValue accepted the pick, so a refused one gives no sign of success.
  handleMetaInventoryClose = {this, [this](Upgrade upgrade) {
                                if (SetValue(upgrade, true)) Flash(kInventoryFlash);
                              }};
  return *this;
}

void UpgradeCarousel::Setup(const std::vector<Upgrade>& upgrades, bool reset) {
  // Read before the list is replaced, since selectedUpgrade looks the entry up in that list.
  const Upgrade remembered = selectedUpgrade();
  visibleUpgrades.clear();
  if (alwaysShowEmpty) visibleUpgrades.push_back(nullptr);
  visibleUpgrades.insert(visibleUpgrades.end(), upgrades.begin(), upgrades.end());
  unavailableUpgrades.clear();
  int index = 0;
  // GetUpgradeIndex writes -1 when it fails, so the index has to be put back to 0.
  if (!reset && !GetUpgradeIndex(remembered, index)) index = 0;
  SetValue(index, true);
  RecomputeNavigability();
}

// Both fields are written before their events go out, so a listener reads the new selection, and
// one that selects again from inside the event is compared with the right entry.
void UpgradeCarousel::SetRawIdx(int value) {
  const int old = _rawIdx;
  _rawIdx = value;
  if (old != value) onIdxChanged(value);
  // Against the entry announced last, not the one at the old index: a new list can put another
  // entry at the same index, and the old list is gone.
  const Upgrade now = GetUpgradeAt(value);
  if (now != lastAnnounced) {
    lastAnnounced = now;
    onSelectedUpgradeChanged(now);
  }
}

void UpgradeCarousel::SetValue(int index, bool snap) {
  // An empty list gets -1, as std::clamp must not be given an upper bound below its lower one.
  // Clamping also drops the laps in the raw position: with 5 entries at raw 7, choosing index 3
  // spins back from 7 to 3.
  SetRawIdx(Count() == 0 ? -1 : std::clamp(index, 0, Count() - 1));
  RecomputeNavigability();
  if (!snap) return;
  currentPos = static_cast<float>(_rawIdx);
  ShowAtRest(!isUnavailable(selectedUpgrade()));
}

bool UpgradeCarousel::SetValue(const Upgrade& upgrade, bool snap) {
  // The held entry is given up first, by moving to entry 0, and only then is the owner asked to
  // pass it to the other side. A delegate that answers true must already have made `upgrade`
  // available here, or the call below comes straight back to this branch.
  if (upgrade && isUnavailable(upgrade)) {
    const Upgrade previous = selectedUpgrade();
    SetValue(0, snap);
    if (!forceOtherToChange || !forceOtherToChange(previous, snap)) return false;
    return SetValue(upgrade, snap);
  }
  int index = -1;
  if (!GetUpgradeIndex(upgrade, index)) return false;
  SetValue(index, snap);
  return true;
}

void UpgradeCarousel::SetRandom(bool snap) {
  if (!isNavigable) return;
  const bool hasEmpty = Contains(visibleUpgrades, nullptr);
  // Counts what may be drawn, then walks to the pick. With empty, A, B, C and B unavailable, n is
  // 4 - 1 - 1 = 2; a draw of 1 passes A as the first and stops at C as the second.
  const int n = Count() - (hasEmpty ? 1 : 0) - static_cast<int>(unavailableUpgrades.size());
  const int b = Random::Range(0, n);
  int counted = 0;
  for (const Upgrade& upgrade : visibleUpgrades) {
    if (!upgrade || isUnavailable(upgrade)) continue;
    if (++counted == b + 1) {
      SetValue(upgrade, snap);
      return;
    }
  }
}

void UpgradeCarousel::SetUnavailableUpgrade(const Upgrade& upgrade) {
  unavailableUpgrades.clear();
  if (upgrade && Contains(visibleUpgrades, upgrade)) unavailableUpgrades.push_back(upgrade);
  RecomputeNavigability();
}

void UpgradeCarousel::UpdateUnavailableUpgrades(const std::vector<Upgrade>& upgrades) {
  unavailableUpgrades = upgrades;
  // Backwards, so that an erase shifts only elements already checked.
  for (int i = static_cast<int>(unavailableUpgrades.size()) - 1; i >= 0; --i)
    if (!Contains(visibleUpgrades, unavailableUpgrades[i]))
      unavailableUpgrades.erase(unavailableUpgrades.begin() + i);
  RecomputeNavigability();
}

bool UpgradeCarousel::isUnavailable(const Upgrade& upgrade) const {
  return Contains(unavailableUpgrades, upgrade);
}

void UpgradeCarousel::ChangeHandler(int step) {
  if (!isNavigable) {
    SoundWrapper::PostEvent(SoundID::uiError);
    return;
  }
  // Steps the raw position without clamping, so the spin keeps its direction over the end: with 4
  // entries, raw 3 goes on to 4, which shows entry 0. The skipping loop ends because isNavigable
  // guarantees an available entry.
  int r = _rawIdx + step;
  const int direction = step < 0 ? -1 : 1;
  while (isUnavailable(GetUpgradeAt(r))) r += direction;
  SetRawIdx(r);
  SoundWrapper::PostEvent(SoundID::settingChange);
}

void UpgradeCarousel::ShowInInventoryHandler() {
  const Upgrade upgrade = selectedUpgrade();
  // Nothing to look up on the empty entry, nor without an inventory screen to look it up in.
  if (!upgrade || !MetaInventoryMenu::instance) {
    SoundWrapper::PostEvent(SoundID::uiError);
    return;
  }
  MetaInventoryMenu::OpenMenuStatic(upgrade, handleMetaInventoryClose);
  SoundWrapper::PostEvent(metaInventoryAudio);
}

void UpgradeCarousel::Flash(float holdTime) {
  // Only the view of the selection glows, not a neighbour still leaving during a spin.
  for (const Ref<UpgradeCarouselItem>& item : items.InUse())
    if (item && item->pos == _rawIdx) item->Flash(holdTime);
  onFlash(holdTime);
}

UpgradeCarousel::Upgrade UpgradeCarousel::GetUpgradeAt(int raw) const {
  if (visibleUpgrades.empty()) return nullptr;
  return visibleUpgrades[RemapIdx(raw, Count())];
}

// Finds the first match; null finds the empty entry if the list has one. On failure `index` is -1,
// not left untouched.
bool UpgradeCarousel::GetUpgradeIndex(const Upgrade& upgrade, int& index) const {
  const auto found = std::ranges::find(visibleUpgrades, upgrade);
  index = found == visibleUpgrades.end() ? -1 : static_cast<int>(found - visibleUpgrades.begin());
  return index >= 0;
}

int UpgradeCarousel::RemapIdx(int index, int count) {
  if (count == 0) return 0;
  // The remainder takes the sign of the index in C++: -1 % 5 is -1, which becomes 4, the last
  // entry.
  const int m = index % count;
  return m < 0 ? m + count : m;
}

UIInteractable::State UpgradeCarousel::interactableState() const {
  return interactible ? interactible->GetState() : UIInteractable::State::None;
}

void UpgradeCarousel::RecomputeNavigability() {
  // Correct only while the unavailable set holds listed entries, each once; a repeated one would
  // be subtracted twice. The empty entry counts as available.
  const int available = Count() - static_cast<int>(unavailableUpgrades.size());
  isNavigable = available > 1;
  for (const Ref<UIClickable>& arrow : {prevArrow, nextArrow})
    if (arrow) arrow->SetDisabled(available < 2);
}

void UpgradeCarousel::OnConsumedNavigation(Vec2 direction) {
  if (direction.x < 0) ChangeHandler(-1);
  if (direction.x > 0) ChangeHandler(1);
}

void UpgradeCarousel::OnInteractableStateChanged(UIInteractable::State state) {
  for (const Ref<UpgradeCarouselItem>& item : items.InUse())
    if (item) item->SetState(state);
  onInteractibleStateChanged(state);
}

void UpgradeCarousel::ShowAtRest(bool available) {
  if (!items.IsInitialized()) {
    onSnapToPosition(_rawIdx, selectedUpgrade());
    return;
  }
  // OnReturned unbinds a view, so the Setup below cannot take its early return and keep an old
  // state or availability.
  items.ReturnAll();
  const Ref<UpgradeCarouselItem> item = items.GetInstance();
  item->Setup(selectedUpgrade(), _rawIdx, interactableState(), available);
  item->Animate(currentPos, currentPos, false);
  onSnapToPosition(_rawIdx, selectedUpgrade());
}

void UpgradeCarousel::LateUpdate() {
  const float target = static_cast<float>(_rawIdx);
  // Exact comparison works because MoveTowards returns the target itself once it is within reach.
  if (currentPos == target) return;
  const float dt = std::min(Time::UnscaledDelta(), maxDt);
  // The easing alone would only creep up on the target; the constant step after it finishes the
  // spin. For a gap of 1 and the longest dt of 0.025, easing covers 0.2 and the step 0.075,
  // leaving 0.725.
  currentPos = currentPos + (target - currentPos) * std::min(1.0f, kSpinLerp * dt);
  currentPos = MoveTowards(currentPos, target, kSpinStep * dt);
  if (currentPos == target) {
    if (items.IsInitialized()) {
      items.ReturnAll();
      const Ref<UpgradeCarouselItem> item = items.GetInstance();
      item->Setup(selectedUpgrade(), _rawIdx, interactableState(), true);
      // Snapping puts the new view's focus, hover and press straight at their targets, so they do
      // not fade in again on arrival.
      item->Animate(currentPos, target, true);
    }
    onSnapToPosition(_rawIdx, selectedUpgrade());
    return;
  }
  // At 2.4 the views for positions 2 and 3 are wanted. The rest go back first, so the pool can
  // hand them out again below.
  const int lower = static_cast<int>(std::floor(currentPos));
  const int upper = static_cast<int>(std::ceil(currentPos));
  if (items.IsInitialized()) {
    // A copy, since returning views changes which are in use during the loop.
    const std::vector<Ref<UpgradeCarouselItem>> inUse = items.InUse();
    for (auto it = inUse.rbegin(); it != inUse.rend(); ++it)
      if (*it && (*it)->pos != lower && (*it)->pos != upper) items.ReturnToPool(*it);
  }
  const Upgrade below = GetUpgradeAt(lower);
  const Upgrade above = GetUpgradeAt(upper);
  UpdatePosition(lower, below);
  UpdatePosition(upper, above);
  onDisplayUpdated(currentPos, target, below, above);
}

void UpgradeCarousel::UpdatePosition(int pos, const Upgrade& upgrade) {
  if (!items.IsInitialized()) return;
  const float target = static_cast<float>(_rawIdx);
  for (const Ref<UpgradeCarouselItem>& item : items.InUse()) {
    if (item && item->pos == pos) {
      item->Animate(currentPos, target, false);
      return;
    }
  }
  const Ref<UpgradeCarouselItem> item = items.GetInstance();
  item->Setup(upgrade, pos, interactableState(), !isUnavailable(upgrade));
  item->Animate(currentPos, target, false);
}

// ---- UpgradeCarouselItem ----

void UpgradeCarouselItem::Init() {
  if (std::exchange(initialized, true)) return;
  rectTransform = transform.As<RectTransform>();
  pos = kUnbound;
  const StateOptions inactive{.active = false, .exclusive = false};
  focus = AnimatedState::Create("Focus", stateRoot, inactive);
  hover = AnimatedState::Create("Hover", stateRoot, inactive);
  buttonDown = AnimatedState::Create("ButtonDown", stateRoot, inactive);
  flash = TargetAnimator<float>::Create(this, &Self::flashRaw, stateRoot, LerpTowards::Standard(),
                                        "Flash");
}

// Needed because a view may have switched its object off while bound to the empty entry, and
// OnReturned does so too.
void UpgradeCarouselItem::OnRemoved() { sceneObject->SetActive(true); }

void UpgradeCarouselItem::OnReturned() {
  sceneObject->SetActive(false);
  upgradeDef = nullptr;
  // For the empty entry the null upgrade would match the next Setup, so the unbound position is
  // what forces a rebind.
  pos = kUnbound;
  isAvailable = true;
  SetUpgrade(nullptr, true);
  SetState(UIInteractable::State::None);
}

void UpgradeCarouselItem::Setup(const Upgrade& upgrade, int newPos, UIInteractable::State state,
                                bool available) {
  // A changed state or availability alone does not get past this; states arrive through SetState.
  if (upgrade == upgradeDef && newPos == pos) return;
  // Upgrade and availability are stored before SetState, which reads both to decide whether the
  // view may react.
  upgradeDef = upgrade;
  pos = newPos;
  isAvailable = available;
  SetUpgrade(upgrade, available);
  SetState(state);
  ForceChildLayoutUpdates(*transform);
}

void UpgradeCarouselItem::Animate(float currentPos, float targetPos, bool snap) {
  animPos = static_cast<float>(pos) - currentPos;
  if (!snap) return;
  for (const Shared<AnimatedState>& state : {focus, hover, buttonDown})
    if (state) state->ForceToTarget();
}

void UpgradeCarouselItem::SetState(UIInteractable::State state) {
  if (!focus) return;
  if (!isAvailable || !upgradeDef) state = UIInteractable::State::None;
  focus->SetActive(state == UIInteractable::State::Focus);
  // Hover stays on during a press, so the press effect is added to the hover effect instead of
  // replacing it.
  hover->SetActive(state == UIInteractable::State::Hover ||
                   state == UIInteractable::State::PointerButtonDown);
  buttonDown->SetActive(state == UIInteractable::State::PointerButtonDown);
}

void UpgradeCarouselItem::Flash(float holdTime) {
  if (!flash) return;
  flash->SetTargetAndCurrent(1);
  flash->SetTarget(0, {.delay = holdTime});
}

float UpgradeCarouselItem::flashValue() const {
  const float c = flash ? flash->Current() : 0;
  // Turns the one-way run from 1 to 0 into a rise and fall: 1 gives 0, 0.5 gives 1, 0.25 gives
  // 0.75.
  return 1 - (2 * c - 1) * (2 * c - 1);
}

// ---- UpgradeCarouselDashAnimator ----

void UpgradeCarouselDashAnimator::Init() {
  image = GetComponent<Graphic>();
  // Taken before the first WriteColor, which overwrites the image's colour and blends from this
  // one.
  if (image) defaultColor = image->GetColor();
  interacting = AnimatedState::Create("Interacting", stateRoot,
                                      {.active = false, .exclusive = false}, LerpTowards(16, 4));
  flash = TargetAnimator<float>::Create(this, &Self::flashRaw, stateRoot, LerpTowards(8, 0.1f),
                                        "Flash");
  interacting->anim->Subscribe({this, [this](float) { WriteColor(); }});
  flash->Subscribe({this, [this](float) { WriteColor(); }});
  if (driver) {
    driver->onInteractibleStateChanged.Add(this, [this](UIInteractable::State) { Evaluate(); });
    driver->onSelectedUpgradeChanged.Add(this, [this](UpgradeCarousel::Upgrade) { Evaluate(); });
    driver->onFlash.Add(this, [this](float hold) {
      flash->SetTargetAndCurrent(1);
      flash->SetTarget(0, {.delay = hold});
    });
  }
  // Takes up the driver's present state, then skips the fade so the bar starts out in it.
  Evaluate();
  interacting->ForceToTarget();
}

void UpgradeCarouselDashAnimator::Evaluate() {
  if (!driver) return;
  const UIInteractable::State state = driver->interactableState();
  // On the empty entry the bar still shows focus, so the player can see where they are, but not
  // hover or press.
  interacting->SetActive(state != UIInteractable::State::None &&
                         (driver->selectedUpgrade() || state == UIInteractable::State::Focus));
}

void UpgradeCarouselDashAnimator::WriteColor() {
  if (!image) return;
  const float f = flashRaw;
  const Color tinted = Lerp(defaultColor, focusColor, interacting ? interacting->value : 0);
  image->SetColor(Lerp(tinted, kWhite, 1 - (2 * f - 1) * (2 * f - 1)));
}

}  // namespace skerwind
