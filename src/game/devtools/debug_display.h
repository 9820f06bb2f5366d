#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/delegate.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/host/device.h"
#include "engine/math/vector.h"
#include "game/foundation/records/int_string_cache.h"
#include "game/gameflow/game_setup_hook.h"

namespace engine {
class Text;
class SceneObject;
}  // namespace engine

namespace skerwind {

class CampaignManager;

/// The developer's corner text: frame rates, the campaign's seed with the anti-aliasing, render
/// scale and device class, and the source revision the build was made from; beside it an
/// optional frame around the screen's safe area. Both are off unless a developer turns them on,
/// and stay as they were left across runs.
class DebugDisplay : public engine::Component, public IGameSetup {
 public:
  REFLECT(DebugDisplay, engine::Component);

  static constexpr const char* kEnabledKey = "DebugDisplay";
  static constexpr const char* kSafeAreaKey = "DisplaySafeArea";
  /// A rate at or below this shows in red.
  static constexpr int kSmoothRate = 58;

  engine::Ref<engine::Text> fpsText;
  engine::Ref<engine::Text> fpsRawText;
  engine::Ref<engine::Text> seedText;
  engine::Ref<engine::Text> commitHashText;
  engine::Ref<engine::Text> commitDateText;
  engine::Ref<engine::SceneObject> textRoot;
  engine::Ref<engine::SceneObject> safeArea;

  static inline engine::Ref<DebugDisplay> instance;

  static bool Enabled();
  static void SetEnabled(bool enabled);
  static void Toggle() { SetEnabled(!Enabled()); }
  static bool ShowSafeArea();
  static void SetShowSafeArea(bool show);
  static void ToggleSafeArea() { SetShowSafeArea(!ShowSafeArea()); }
  static void ResetPlayerPrefs();

  /// "Campaign Seed: 0x{0:X8} ({0}) MS{1} SCALE{2} DEV:{3}".
  static std::string SeedText(int seed, int samples, float renderScale, bool lowEnd);
  /// The raw rate of one frame time and the new smoothed frame time.
  struct Rates {
    int raw = 0;
    int smoothed = 0;
    float smoothedDeltaTime = 0;
  };
  static Rates RatesOf(float deltaTime, float smoothedDeltaTime);

  void OnGameAwake() override;
  void OnStart() override;
  void Update() override;

  void UpdateSeedText();
  void UpdateFPSText();
  /// Switches off the layouts below, so that the texts, which change every frame, lay out nothing.
  void BakeLayouts();
  /// Writes the source revision into the texts; the bake does this before the game ships.
  void StampRevision(const std::string& hash, const std::string& date, const std::string& branch);

  int campaignSeed = -1;

 private:
  void FollowCampaigns();

  IntStringCache fpsRawStrings{"FPS: {0,4}"};
  IntStringCache fpsStrings{" / {0,4}"};
  engine::Ref<CampaignManager> campaignManager;
  float smoothedDeltaTime = 0;
  float prevRenderScale = -1;
};

/// An outline of a phone's screen notch over the picture, on the side it sits on, to check
/// layouts against. Off unless a developer turns it on; it stays as it was left across runs.
class IPhoneScreenGuide : public engine::Component, public IGameSetup {
 public:
  REFLECT(IPhoneScreenGuide, engine::Component);

  static constexpr const char* kVisibleKey = "IPhoneScreenGuide";

  engine::Ref<engine::SceneObject> leftNotch;
  engine::Ref<engine::SceneObject> rightNotch;

  static inline engine::Ref<IPhoneScreenGuide> instance;

  static void SetVisible(bool visible);
  void SwapNotch_Impl();
  void OnChange(engine::Vec4 safeZone, engine::DeviceOrientation orientation);
  void HandleClick() {}

  void OnGameAwake() override;
  void OnDestroy() override;

 private:
  engine::Action<engine::Vec4, engine::DeviceOrientation> onSafeZoneChanged;
};

}  // namespace skerwind
