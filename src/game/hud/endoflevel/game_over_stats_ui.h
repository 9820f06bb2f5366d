#pragma once

#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/campaign_prefs.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/foundation/pools/local_pool.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/prelude.h"

namespace engine {
class Camera;
class CanvasGroup;
class Localize;
class RectTransform;
class Text;
}  // namespace engine

namespace skerwind {

class CampaignStats;
class IUIVisibility;
class LevelNode;

/// One line of the campaign's statistics: a name and a value, tinted by how the campaign ended.
class GameOverStatWidget : public Component, public IPoolable {
 public:
  REFLECT(GameOverStatWidget, Component);

  void Setup(GameOverReason why, std::string labelTerm, int value);
  void Setup(GameOverReason why, std::string labelTerm, std::string value);
  void Setup(GameOverReason why, std::string labelTerm, float value, std::string_view format);
  void SetupLocalized(GameOverReason why, std::string labelTerm, std::string valueTerm);
  /// Posts the line's sound on hiding as well as on showing.
  void SetVisible(bool visible);

  void SetPool() override;
  void OnRemoved() override;
  void OnReturned() override;

  GameOverReason Reason() const { return reason; }

  Ref<Localize> locLabel;
  Ref<Text> valueText;
  Ref<Localize> valueLoc;
  Color wonColor = kWhite;
  Color lostColor = kWhite;
  Ref<IUIVisibility> visibility;
  std::vector<Ref<Text>> texts;
  SoundEventReference openAudioId{"UI/InGame/NotificationOn"};

 private:
  GameOverReason reason = GameOverReason::None;
};

/// The column of a finished campaign's statistics, revealed a line at a time.
class GameOverStatsUI : public Component, public IGameSetup {
 public:
  REFLECT(GameOverStatsUI, Component);

  static constexpr int kReadyLines = 16;

  void OnGameAwake() override;
  void Clear();
  Routine<> ShowStats(Shared<CampaignStats> stats, GameOverReason why, float secondsBetween);
  void FadeAway();
  static int GetTotalHeroesSurvived();

  const LocalPool<GameOverStatWidget>& Lines() const { return statsWidgets; }

 private:
  Ref<GameOverStatWidget> Line();

  Ref<RectTransform> rect;
  LocalPool<GameOverStatWidget> statsWidgets;
};

/// Where the campaign map shows the statistics: beside the final island after a victory, else in
/// the middle of the screen.
class VictoryStatsUIWrapper : public Component,
                              public IGameSetup,
                              public CampaignManager::INewCampaign,
                              public CampaignManager::IExitCampaign {
 public:
  REFLECT(VictoryStatsUIWrapper, Component);

  static constexpr float kFadeSeconds = 0.3f;
  static constexpr float kRadiiAside = 1.8f;
  static constexpr float kScreenGap = 20;

  void OnGameAwake() override;
  void OnNewCampaign(CampaignManager& manager, Campaign& campaign) override;
  void OnCampaignExit(CampaignManager& manager, Campaign& campaign) override;
  void LateUpdate() override;
  Routine<> ShowStats(Shared<CampaignStats> stats, GameOverReason why, float secondsBetween);

  Ref<GameOverStatsUI> stats;
  Ref<Camera> cameraRef;
  Ref<CanvasGroup> background;

 private:
  Ref<RectTransform> rect;
  Ref<LevelNode> levelNode;
};

}  // namespace skerwind
