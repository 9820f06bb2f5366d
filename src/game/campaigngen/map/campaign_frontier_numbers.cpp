#include "game/campaigngen/map/campaign_frontier_numbers.h"

#include <set>

#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/text.h"
#include "engine/core/clone.h"
#include "game/campaigngen/map/line_frontier.h"

namespace skerwind {

DECLARE(CampaignFrontierNumbers) { FIELDS(bundleText); }

namespace {

constexpr int kFromBorder = 3;      ///< The anchor a number stands by, counted from the border.
constexpr int kColumnsOut = 2;      ///< Towards the border from that anchor.
constexpr float kClearance = 0.6f;  ///< Of the label's size, off the line.
constexpr float kNextAlpha = 0.85f;

}  // namespace

Routine<GenInfo> CampaignFrontierNumbers::OnCampaignGeneration(Ref<Campaign> campaign) {
  const GenInfo info("CampaignFrontierNumbers");
  const Ref<LineFrontier> lines = campaign->GetComponentInChildren<LineFrontier>(Inactive::Include);
  if (!lines || !bundleText) co_return;
  const float defaultAlpha = bundleText->GetColor().a;
  std::set<int> labelled;
  const int last = campaign->FrontierDepth();
  for (const bool bottom : {true, false}) {
    for (int i = 0; i < last;) {
      const auto& line = lines->anchorLists.at(i + LineFrontier::padding);
      // A line too short to hold a number far enough from both borders goes without.
      if (std::ssize(line) < kFromBorder + 1) {
        ++i;
        continue;
      }
      const LineFrontier::Anchor& anchor =
          *line[bottom ? line.size() - 1 - kFromBorder : kFromBorder];
      const int depth0 = std::min(anchor.vert0.frontierDepth, anchor.vert1.frontierDepth);
      const int depth1 = std::max(anchor.vert0.frontierDepth, anchor.vert1.frontierDepth) - 1;
      i = std::max(i + 1, depth1 + 1);
      // A long line's fourth anchor can stand within two columns of its grid's end. The end
      // columns are pinned to the borders, far beyond the map's edge, so a number there would
      // never show: it stays on the last column taken from the line.
      const int column = std::clamp(static_cast<int>(Round(anchor.t + LineFrontier::halfCount)) +
                                        (bottom ? kColumnsOut : -kColumnsOut),
                                    1, lines->sizeY - 2);
      for (const bool first : {true, false}) {
        const int depth = first ? depth0 : depth1;
        if (!labelled.insert(depth).second) continue;
        const int row = std::clamp(depth + LineFrontier::padding, 0, lines->sizeX - 1);
        const LineFrontier::Point& p = lines->At(row, column);
        const Ref<Text> label = Instantiate(bundleText, bundleText->transform->Parent());
        label->SetText(std::to_string(depth + 1));
        label->SetAlignment(first ? Alignment::Right : Alignment::Left);
        Vec2 size(1);
        if (const Ref<RectTransform> area = label->transform.As<RectTransform>()) {
          size = area->GetRect().Size();
        }
        const Vec2 s = Vec2(label->transform->LocalScale()) * size * p.tangent();
        label->transform->SetLocalPosition(Vec3(p.pos + (first ? kClearance : -kClearance) * s, 0));
        const float fade = first ? depth - 0.1f : depth - 0.9f;
        lines->mainLineAnim->Subscribe(TargetAnimator<float>::Setter(
            label, [label, fade](float x) { label->sceneObject->SetActive(x < fade); }));
        lines->nextLineAnim->Subscribe(
            TargetAnimator<float>::Setter(label, [label, depth, defaultAlpha](float x) {
              label->SetAlpha(Lerp(defaultAlpha, kNextAlpha, LineFrontier::GetNextLerp(depth, x)));
            }));
        numbers.push_back(label);
      }
      co_yield info;
    }
  }
  bundleText->sceneObject->SetActive(false);
}

}  // namespace skerwind
