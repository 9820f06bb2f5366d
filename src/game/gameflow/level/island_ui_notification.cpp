/*
 * Shows the level's notices as pooled banners that fade in, wait and fade out again. A post takes
 * a banner from the pool, fills it in through `Setup`, re-sorts the shown ones and hands the
 * banner back so that the caller can add parameters. From there the banner's open state drives its
 * life: activating it starts the fade in, expiry or `Close` deactivates it, and the end of the
 * fade out returns the banner to the pool. A wipe takes banners back without waiting for that
 * fade. The manager also moves the whole column while a chosen object shows.
 */
#include "game/gameflow/level/island_ui_notification.h"

#include "engine/canvas/layout/layout_group.h"
#include "engine/canvas/rect_transform.h"

#include <algorithm>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/canvas_image.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/canvas/layout/layout_element.h"
#include "engine/canvas/layout/layout_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/localize.h"
#include "engine/content/content.h"
#include "engine/core/time.h"
#include "engine/gfx/sprite.h"
#include "game/foundation/audio/sound_wrapper.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/InGame/NotificationOn"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/NotificationOff"}};
}  // namespace

namespace skerwind {

DECLARE(IslandUINotification) {
  FIELDS(localizeTarget, iconLeftVisibility, iconRightVisibility, distanceFieldLeftVisibility,
         distanceFieldRightVisibility, polygon, openAudioId, closeAudioId);
  OPERATIONS(Close);
}
DECLARE(IslandUINotificationManager) { FIELDS(column, clearOf, clearPlace, clearAlign); }

namespace {

/// In and out alike: quick at first, and on at a steady pace so that it does arrive.
const LerpTowards kOpenRule{8, 1};
// Both numbers are lower than those of the opening rule, so a flash dies away more slowly than a
// banner fades.
const LerpTowards kFlashRule{4, 0.15f};
/// Where the banner's pivot starts as it fades in: it rises by a tenth of its height.
constexpr float kClosedPivotY = 0.9f;

}  // namespace

// The banner

void IslandUINotification::SetPool() {
  group = GetComponent<CanvasGroup>();
  // A banner made by code brings no group, and without one there is no alpha to fade.
  if (!group) group = sceneObject->AddComponent<CanvasGroup>();
  rect = transform.As<RectTransform>();
  open = AgentState::Create("Open", stateRoot, {.exclusive = true});
  anim = TargetAnimator<float>::Create(
      TargetAnimator<float>::Getter(this, [this] { return OpenAmount(); }),
      TargetAnimator<float>::Setter(this, [this](float value) { WriteOpenAmount(value); }),
      stateRoot, kOpenRule, "Open");
  flashAnim = TargetAnimator<float>::Create(this, &IslandUINotification::_flashIntensity, stateRoot,
                                            kFlashRule, "Flash");
  // Read here, before a flash can tint the frame, so that flashes fade back to the template's own
  // colour.
  baseColor = polygon ? polygon->GetColor() : kWhite;
  flashAnim->Subscribe(Action<float>(this, [this](float value) { flashIntensity(value); }));
  open->OnActivate.Add(this, &IslandUINotification::OnOpened);
  open->OnUpdate.Add(this, &IslandUINotification::OnOpenUpdate);
  open->OnDeactivate.Add(this, &IslandUINotification::OnClosed);
}

// The banner may still carry its last message, hence the emptied parameters and the hidden icon
// holders of both looks. `SetPool` must have run first, since the open state is used unchecked.
Ref<IslandUINotification> IslandUINotification::Setup(int newId, const std::string& locTerm,
                                                      Priority newPriority, Ref<Sprite> iconLeft,
                                                      Ref<Sprite> iconRight, bool distanceField,
                                                      float newDuration) {
  id = newId;
  priority = newPriority;
  duration = newDuration;
  term = locTerm;
  locParams.clear();
  if (localizeTarget) localizeTarget->SetTerm(locTerm);
  open->SetActive(true);
  for (const Ref<SceneObject>& holder :
       {iconLeftVisibility, iconRightVisibility, distanceFieldLeftVisibility,
        distanceFieldRightVisibility}) {
    if (holder) holder->SetActive(false);
  }
  PlaceIcon(distanceField ? distanceFieldLeftVisibility : iconLeftVisibility, iconLeft);
  PlaceIcon(distanceField ? distanceFieldRightVisibility : iconRightVisibility, iconRight);
  // Posted at 100 s for 5 s, it closes at the first update past 105. With 0 the limit is the
  // largest float, so it stays until closed.
  expiryTime =
      newDuration > 0 ? Time::UnscaledNow() + newDuration : std::numeric_limits<float>::max();
  return this;
}

void IslandUINotification::PlaceIcon(const Ref<SceneObject>& holder, const Ref<Sprite>& icon) {
  if (!holder || !icon) return;
  holder->SetActive(true);
  const Ref<CanvasImage> image = holder->GetComponentInChildren<CanvasImage>(Inactive::Include);
  if (!image) return;
  image->SetSprite(icon);
  // The icon keeps the height of its holder and its own proportions.
  const Ref<RectTransform> imageRect = image->transform.As<RectTransform>();
  const Vec2 size = icon->TextureRect().Size();
  const float height = imageRect ? imageRect->Size().y : 0;
  // A 64 by 32 picture in an image 20 high becomes 64 / 32 * 20 = 40 wide; a picture without
  // height gets a square.
  const float width = size.y > 0 ? size.x / size.y * height : height;
  if (imageRect) imageRect->SetSize(0, width);
  if (const Ref<LayoutElement> layout = holder->GetComponent<LayoutElement>())
    layout->SetPreferred(0, width);
}

Ref<IslandUINotification> IslandUINotification::SetLocParam(const std::string& name,
                                                            const std::string& value) {
  // Must follow `Setup`, which empties this list. A name given twice is listed twice.
  locParams.emplace_back(name, value);
  if (localizeTarget) localizeTarget->SetLocalizedParameter(name, value);
  return this;
}

void IslandUINotification::Close() {
  if (open) open->SetActive(false);
}

void IslandUINotification::Flash(Color color) {
  if (!flashAnim) return;
  flashColor = color;
  // Full strength first, then the aim at zero: a second flash during the first starts over in its
  // new colour.
  flashAnim->SetCurrent(1);
  flashAnim->SetTarget(0);
}

void IslandUINotification::flashIntensity(float value) {
  _flashIntensity = value;
  // For a white frame and the default grey, a value of 0.5 gives 1 + (0.3 - 1) * 0.5 = 0.65 in
  // red, green and blue.
  if (polygon) polygon->SetColor(Lerp(baseColor, flashColor, value));
}

void IslandUINotification::OnOpened() {
  // Zeroed before the object is shown, or a banner fresh from its template could appear at full
  // alpha.
  WriteOpenAmount(0);
  anim->SetTarget(1, {.rule = kOpenRule});
  SoundWrapper::PostEvent(openAudioId);
  sceneObject->SetActive(true);
}

void IslandUINotification::OnOpenUpdate() {
  if (Time::UnscaledNow() > expiryTime) open->SetActive(false);
}

void IslandUINotification::OnClosed() {
  // The return waits for the fade to end, so until then the banner keeps its place in the column
  // and still counts as in use.
  anim->SetTarget(0, {.onDone = {this, [this] { ReturnToPool(); }}, .rule = kOpenRule});
  SoundWrapper::PostEvent(closeAudioId);
}

void IslandUINotification::OnReturned() {
  sceneObject->SetActive(false);
  if (!open) return;
  // On a banner that is still open this triggers `OnClosed`, which sets up a return to the pool,
  // so it has to come before the new aim below.
  open->SetActive(false);
  // Aimed at nothing, so that the fade's own return to the pool is dropped with it: a banner that
  // was closing when it was taken back must not come back a second time.
  anim->SetTarget(0, {});
  anim->ForceToTarget();
  // Ends a flash in progress, which would otherwise carry over into the banner's next message.
  flashAnim->SetTarget(0, {});
  flashAnim->ForceToTarget();
}

// Both animators and the expiry check hang on this root and advance with it.
void IslandUINotification::Update() { stateRoot.Update(); }

float IslandUINotification::OpenAmount() const { return group ? group->alpha : 0; }

void IslandUINotification::WriteOpenAmount(float value) {
  if (group) group->SetAlpha(value);
  // Half open means alpha 0.5 and a vertical pivot of 0.95; the horizontal pivot is left alone.
  if (rect) rect->SetPivot(Vec2(rect->Pivot().x, Lerp(kClosedPivotY, 1.0f, value)));
}

// The manager

void IslandUINotificationManager::OnAwake(Ref<IslandGameplayManager>) { MaybeInitialize(); }

void IslandUINotificationManager::LateUpdate() {
  const bool move = clearOf && clearPlace && clearOf->IsActiveInHierarchy();
  if (move == moved || !column) return;
  const Ref<LayoutGroup> layout = column->GetComponent<LayoutGroup>();
  // Taken anew at each move away, while the column is still in its usual place, so changes made to
  // it since the last move are kept on the way back.
  if (!moved) usualPlace = PlaceOf(*column, layout ? layout->align : Alignment::Top);
  moved = move;
  MoveColumn(move ? PlaceOf(*clearPlace, clearAlign) : usualPlace);
}

IslandUINotificationManager::Place IslandUINotificationManager::PlaceOf(const RectTransform& rect,
                                                                        Alignment align) {
  return {rect.AnchorMin(),        rect.AnchorMax(), rect.Pivot(),
          rect.AnchoredPosition(), rect.SizeDelta(), align};
}

void IslandUINotificationManager::MoveColumn(const Place& place) {
  column->SetAnchors(place.anchorMin, place.anchorMax);
  column->SetPivot(place.pivot);
  column->SetAnchoredPosition(place.position);
  column->SetSizeDelta(place.size);
  if (const Ref<LayoutGroup> layout = column->GetComponent<LayoutGroup>()) {
    layout->align = place.align;
    // The alignment is a plain field, so the layout has to be told that it changed.
    layout->SetLayoutDirty();
  }
}

// Called on awake and before each post, so a message may come before the level's awake hook; later
// calls return at once.
void IslandUINotificationManager::MaybeInitialize() {
  if (notifications.IsInitialized()) return;
  std::vector<Ref<IslandUINotification>> placed =
      GetComponentsInChildren<IslandUINotification>(Inactive::Include);
  if (placed.empty()) {
    const Ref<SceneObject> bare = SceneObject::Create("Notification", transform);
    placed.push_back(bare->AddComponent<IslandUINotification>());
  }
  notifications.Init(placed);
  notifications.ExpandTo(kPoolSize);
}

Ref<IslandUINotification> IslandUINotificationManager::PostMessage(
    const std::string& locTerm, IslandUINotification::Priority priority, Ref<Sprite> iconLeft,
    Ref<Sprite> iconRight, bool distanceField, float duration) {
  MaybeInitialize();
  ++currentMessageIdx;
  const Ref<IslandUINotification> notification = notifications.GetInstance();
  notification->Setup(currentMessageIdx, locTerm, priority, iconLeft, iconRight, distanceField,
                      duration);
  // Comes after `Setup`, because the order depends on the priority set there.
  Sort();
  return notification;
}

void IslandUINotificationManager::RemoveMessages() {
  if (notifications.IsInitialized()) notifications.ReturnAll();
}

// Sorts the pool's own list, then sends each banner to the end of its siblings in turn, so the
// last one sent is drawn last. If a `Tutorial` banner (2) shows and a `WaveIncoming` one (1) is
// posted, the new one goes before it.
void IslandUINotificationManager::Sort() {
  std::vector<Ref<IslandUINotification>>& shown = notifications.InUse();
  std::ranges::stable_sort(shown, std::less{}, [](const Ref<IslandUINotification>& notification) {
    return static_cast<int>(notification->priority);
  });
  for (const Ref<IslandUINotification>& notification : shown)
    notification->transform->SetSiblingIndex(notification->transform->Parent()->ChildCount());
}

}  // namespace skerwind
