#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/material.h"
#include "engine/gfx/sprite.h"
#include "game/campaign/campaign.h"
#include "game/foundation/pools/local_pool.h"

namespace skerwind {

class LevelNode;
class UIVertexListGraphic;

/// A link between two connected levels of the map, drawn as a band between them and an arrow
/// over it. It is `LinkSpawner::Link`; the level nodes hold it under this name.
class LevelLink {
 public:
  LevelLink(Ref<LevelNode> level0, Ref<LevelNode> level1);

  /// Retargets the arrow, which then slides there at `speed` times its own pace.
  void Update(float speed);
  Ref<LevelNode> GetOtherLevel(const Ref<LevelNode>& level) const;
  /// Sorted by it, links run from left to right.
  float sort() const;
  bool operator<(const LevelLink& other) const { return sort() < other.sort(); }

  /// Which part of the arrow shows: x at `pos0`, y at `pos1`. (1, 0) points from `level0` to
  /// `level1`, (0, 1) back, (1, 1) marks both played and (0, 0) hides it.
  Vec2 GetNewUTarget() const;

  Ref<LevelNode> level0;  ///< The lower level index.
  Ref<LevelNode> level1;
  Vec2 pos0{}, pos1{};  ///< Inside the islands' rims.
  Vec2 dir{};
  std::string name;
  Vec2 uCurrent{}, uTarget{};
  bool enabled = true;  ///< The arrow is still moving.
  float speed = 1;
};

/// Joins every two connected levels of the map with a band that thins and fades as the frontier
/// passes it, and an arrow over it that shows where play goes on. All links share two meshes.
class LinkSpawner : public CampaignComponent, public Campaign::ICampaignGenerator {
 public:
  REFLECT(LinkSpawner, CampaignComponent);

  using Link = LevelLink;

  void OnCreate() override { SetEnabled(false); }
  void Update() override;

  Routine<GenInfo> OnCampaignGeneration(Ref<Campaign> campaign) override;
  /// Rewrites every band for the frontier's animated depth.
  void UpdateLinks(float depth);

  float linkWidth = 1;
  float arrowWidth = 2;
  float linkPixelWidth = 1;  ///< For the link shader.
  Ref<Sprite> linkSprite;
  Ref<Sprite> arrowSprite;
  Ref<UIVertexListGraphic> linkGraphic;
  Ref<UIVertexListGraphic> arrowGraphic;

  std::vector<std::shared_ptr<Link>> links;

 private:
  void Reveal(int index);
  void WriteArrow(int index);

  std::vector<bool> revealed;
};

/// A pooled layer of vertex-list graphics that fades in when it is switched on and fades out, and
/// goes back to its pool, when it is switched off. (Its name is as the save files know it.)
class PoolableListGrpahic : public Component, public IPoolable {
 public:
  REFLECT(PoolableListGrpahic, Component);

  /// An empty child of `parent` with the layer and its canvas group.
  static Ref<PoolableListGrpahic> Create(Ref<Transform> parent);

  bool on() const { return _on; }
  /// Starts the fade towards the new value.
  void SetOn(bool value);

  void Update() override;
  void OnRemoved() override { sceneObject->SetActive(true); }
  void OnReturned() override { sceneObject->SetActive(false); }

  Ref<CanvasGroup> canvasGroup;
  /// For the owner, which fills it; the layer reads nothing of it.
  std::map<Ref<Material>, Ref<UIVertexListGraphic>> graphics;

 private:
  bool _on = true;
};

}  // namespace skerwind
