/*
 * Drives the developer's corner text and the notch outline. The static setters store a choice and,
 * if an instance exists, show or hide its objects at once; OnGameAwake reads the stored choices
 * back, so a choice made with no instance around still takes effect later. DebugDisplay lays its
 * texts out once, switches the layouts off, and from then on rewrites the rates each frame but the
 * seed line only when the seed or the render scale changes.
 */
#include "game/devtools/debug_display.h"

#include <cmath>

#include "engine/canvas/layout/layout.h"
#include "engine/canvas/layout/layout_element.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/text.h"
#include "engine/core/compose.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/gfx/graphics.h"
#include "engine/host/preferences.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/devtools/source_revision.h"
#include "game/platform/device/mobile_screen_detector.h"
#include "game/render/cameras/smaller_render_camera.h"
#include "game/render/device_caps.h"

namespace skerwind {

using namespace engine;

DECLARE(DebugDisplay) {
  FIELDS(fpsText, fpsRawText, seedText, commitHashText, commitDateText, textRoot, safeArea);
}
DECLARE(IPhoneScreenGuide) { FIELDS(leftNotch, rightNotch); }

namespace {

/// Seconds after the start at which the layouts are laid out for the last time.
constexpr float kBakeLayoutsDelay = 0.3f;

bool StoredOn(const char* key) { return Preferences::GetInt(key, 0) != 0; }

void Show(const Ref<SceneObject>& object, bool on) {
  if (object) object->SetActive(on);
}

}  // namespace

// Asks what is on screen, not what is stored: with no instance, or under an inactive parent, this
// is false whatever the stored choice, and Toggle then switches on.
bool DebugDisplay::Enabled() {
  return instance && instance->textRoot && instance->textRoot->IsActiveInHierarchy();
}

void DebugDisplay::SetEnabled(bool enabled) {
  Preferences::SetInt(kEnabledKey, enabled ? 1 : 0);
  if (!instance) return;
  Show(instance->textRoot, enabled);
  // Only switching on touches the component's own object. Switching off hides the text root alone,
  // so the safe area keeps the state its own switch gave it.
  if (enabled) instance->sceneObject->SetActive(true);
}

bool DebugDisplay::ShowSafeArea() {
  return instance && instance->safeArea && instance->safeArea->IsActiveInHierarchy();
}

void DebugDisplay::SetShowSafeArea(bool show) {
  if (instance) Show(instance->safeArea, show);
  Preferences::SetInt(kSafeAreaKey, show ? 1 : 0);
}

// Removes only the stored choices. What is on screen stays as it is until the next OnGameAwake,
// which reads a missing key as off.
void DebugDisplay::ResetPlayerPrefs() {
  Preferences::DeleteKey(kEnabledKey);
  Preferences::DeleteKey(kSafeAreaKey);
}

std::string DebugDisplay::SeedText(int seed, int samples, float renderScale, bool lowEnd) {
  // The seed fills two places, in hexadecimal and in decimal: 255 reads "0x000000FF (255)".
  return Compose("Campaign Seed: 0x{0:X8} ({0}) MS{1} SCALE{2} DEV:{3}", seed, samples, renderScale,
                 lowEnd ? "LO" : "HI");
}

// The smoothed rate is the inverse of a moving average of frame times, in which the newest frame
// weighs 5%, not an average of rates. After steady frames of 0.02 s, one of 0.1 s gives a raw rate
// of 10, while the average moves only to 0.024 s and the smoothed rate to 42.
DebugDisplay::Rates DebugDisplay::RatesOf(float deltaTime, float smoothedDeltaTime) {
  Rates rates;
  rates.raw = static_cast<int>(std::nearbyint(1 / deltaTime));
  rates.smoothedDeltaTime = 0.05f * deltaTime + 0.95f * smoothedDeltaTime;
  rates.smoothed = static_cast<int>(std::nearbyint(1 / rates.smoothedDeltaTime));
  return rates;
}

void DebugDisplay::OnGameAwake() {
  instance = this;
  UpdateSeedText();
  // Whatever the scene holds, the stored choice decides; an absent one is off.
  Show(textRoot, StoredOn(kEnabledKey));
  Show(safeArea, StoredOn(kSafeAreaKey));
  // Starting the average at the present frame time spares the smoothed rate a long run-in from
  // zero.
  smoothedDeltaTime = Time::UnscaledDelta();
  FollowCampaigns();
  const SourceRevision::Texts revision = SourceRevision::Baked();
  StampRevision(revision.hash, revision.date, revision.branch);
}

// Takes the manager that already exists, or else the one that comes with the next new campaign.
// The handler's own test keeps a manager once found, however many campaigns follow.
void DebugDisplay::FollowCampaigns() {
  campaignManager = CampaignManager::Instance();
  if (campaignManager) return;
  CampaignManager::onNewCampaign.Add(this, [this](CampaignManager& manager, Campaign&) {
    if (!campaignManager) campaignManager = &manager;
  });
}

void DebugDisplay::OnStart() {
  // The texts change every frame; laid out once, they need no layout work after that. They are
  // laid out even while off, so that they stand in place when a developer turns them on.
  const bool shown = textRoot && textRoot->IsActiveSelf();
  // Made active just for the rebuild and put back to its former state right after it, within this
  // call.
  Show(textRoot, true);
  if (const Ref<RectTransform> own = GetComponent<RectTransform>()) Layout::RebuildNow(*own);
  Show(textRoot, shown);
  // The layouts stay live until the bake, so a text set in the meantime is still laid out.
  CallAfter(kBakeLayoutsDelay, &DebugDisplay::BakeLayouts);
}

// Inactive children count too: the text root may be hidden when this runs, and its layouts would
// otherwise still be enabled when it is shown later.
void DebugDisplay::BakeLayouts() {
  for (const Ref<LayoutController>& layout :
       GetComponentsInChildren<LayoutController>(Inactive::Include))
    layout->SetEnabled(false);
  for (const Ref<LayoutElement>& element :
       GetComponentsInChildren<LayoutElement>(Inactive::Include))
    element->SetEnabled(false);
}

void DebugDisplay::Update() {
  if (campaignManager && campaignManager->GetCampaign()) {
    const int seed = campaignManager->GetCampaign()->Seed();
    // The last seed and scale are kept so that the line is not composed anew every frame. Without
    // a campaign neither is compared, and the line keeps the seed it has, -1 at first.
    if (seed != campaignSeed || SmallerRenderCamera::renderScaleInUse != prevRenderScale) {
      campaignSeed = seed;
      prevRenderScale = SmallerRenderCamera::renderScaleInUse;
      UpdateSeedText();
    }
  }
  UpdateFPSText();
}

void DebugDisplay::UpdateSeedText() {
  if (seedText)
    seedText->SetText(SeedText(campaignSeed, Graphics::kAntiAliasingSamples,
                               SmallerRenderCamera::renderScaleInUse,
                               DeviceCaps::IsLowendDevice()));
}

void DebugDisplay::UpdateFPSText() {
  const Rates rates = RatesOf(Time::UnscaledDelta(), smoothedDeltaTime);
  // Stored before the texts are tested, so the average carries on even when one of them is
  // missing.
  smoothedDeltaTime = rates.smoothedDeltaTime;
  // The limit itself is red: 58 shows red and 59 white.
  const auto colorOf = [](int rate) { return rate > kSmoothRate ? kWhite : kRed; };
  if (fpsRawText) {
    fpsRawText->SetText(fpsRawStrings.Get(rates.raw));
    fpsRawText->SetColor(colorOf(rates.raw));
  }
  if (fpsText) {
    fpsText->SetText(fpsStrings.Get(rates.smoothed));
    fpsText->SetColor(colorOf(rates.smoothed));
  }
}

void DebugDisplay::StampRevision(const std::string& hash, const std::string& date,
                                 const std::string& branch) {
  if (commitHashText) commitHashText->SetText(hash);
  if (commitDateText) commitDateText->SetText(Compose("{0} (branch: {1})", date, branch));
}

// The choice is stored even when no guide exists; the next OnGameAwake applies it.
void IPhoneScreenGuide::SetVisible(bool visible) {
  if (instance) instance->sceneObject->SetActive(visible);
  Preferences::SetInt(kVisibleKey, visible ? 1 : 0);
}

void IPhoneScreenGuide::SwapNotch_Impl() {
  // Read before either side changes. With both notches set, exactly one is on afterwards; if both
  // were off, it is the left.
  const bool leftWasOn = leftNotch && leftNotch->IsActiveSelf();
  Show(leftNotch, !leftWasOn);
  Show(rightNotch, leftWasOn);
}

// Every orientation other than LandscapeLeft puts the notch on the right. The safe zone itself
// plays no part.
void IPhoneScreenGuide::OnChange(Vec4, DeviceOrientation orientation) {
  Show(leftNotch, orientation == DeviceOrientation::LandscapeLeft);
  Show(rightNotch, orientation != DeviceOrientation::LandscapeLeft);
}

void IPhoneScreenGuide::OnGameAwake() {
  instance = this;
  sceneObject->SetActive(StoredOn(kVisibleKey));
  // Sets the side for the present orientation, without waiting for the first event.
  OnChange(MobileScreenDetector::SafeZone(), MobileScreenDetector::Orientation());
  // Kept in a field because OnDestroy has to hand the same delegate to Remove. The handler
  // captures this and must not outlive the guide.
  onSafeZoneChanged = {this, [this](Vec4 safeZone, DeviceOrientation orientation) {
                         OnChange(safeZone, orientation);
                       }};
  MobileScreenDetector::onSafeZoneChanged.Add(onSafeZoneChanged);
}

void IPhoneScreenGuide::OnDestroy() {
  MobileScreenDetector::onSafeZoneChanged.Remove(onSafeZoneChanged);
}

}  // namespace skerwind
