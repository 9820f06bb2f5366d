/*
 * Builds one link for each connected pair of levels and draws them all through two shared vertex
 * lists, where link i owns a fixed run of vertices in each. Generation lays out all arrow
 * triangles at once, but a band gets its triangles only when the cloud state of one of its ends is
 * active. From then on the two lists change separately: the frontier line's animation drives
 * UpdateLinks for the bands, and the frame update slides the arrows that are still moving. The
 * pooled layer at the end stands apart and only fades its canvas group.
 */
#include "game/campaign/map/link_spawner.h"

#include <algorithm>

#include "engine/canvas/canvas_group.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/gfx/sprite.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/campaign/level_visuals.h"
#include "game/campaigngen/map/line_frontier.h"
#include "game/foundation/animators/animated_state.h"
#include "game/render/canvas/ui_vertex_list_graphic.h"
#include "game/render/sprites/sprite_bounds.h"

namespace skerwind {

DECLARE(PoolableListGrpahic) { FIELDS(canvasGroup); }

DECLARE(LinkSpawner) {
  FIELDS(linkWidth, arrowWidth, linkPixelWidth, linkSprite, arrowSprite, linkGraphic, arrowGraphic);
}

namespace {

constexpr float kRimInset = 0.3f;  ///< Of an island's inner radius: a band starts inside the rim.
constexpr int kLinkVertices = 4;
constexpr int kArrowVertices = 6;
// Compared with a squared distance, so an arrow settles within about 0.003 of its target.
constexpr float kSettled = 0.00001f;

// A quarter turn clockwise: (1, 0) becomes (0, -1). Applied to a link's direction it gives the
// offset across the band.
Vec2 Quarter(Vec2 v) { return {v.y, -v.x}; }

// A level that has no cloud state counts as not revealed.
bool IsRevealed(const Ref<LevelNode>& level) {
  const Shared<AnimatedState> cloud = LevelVisuals::CloudStateOf(level);
  return cloud && cloud->IsActive();
}

CanvasVertex At(Vec2 pos, float z, Vec2 uv, Color32 color) {
  CanvasVertex vertex;
  vertex.position = Vec3(pos, z);
  vertex.uv0 = uv;
  vertex.color = color;
  return vertex;
}

// Gives the size of the list when the index is not in it; callers pass the result to `at`, which
// then throws.
int PlaceOf(const LevelNode& level, int otherIndex) {
  const std::vector<int>& connections = level.LevelStateRecord()->connections;
  return static_cast<int>(std::ranges::find(connections, otherIndex) - connections.begin());
}

}  // namespace

LevelLink::LevelLink(Ref<LevelNode> from, Ref<LevelNode> to) : level0(from), level1(to) {
  pos0 = level0->LevelStateRecord()->Pos();
  pos1 = level1->LevelStateRecord()->Pos();
  dir = Normalized(pos1 - pos0);
  pos0 += dir * kRimInset * level0->InnerRadius();
  pos1 -= dir * kRimInset * level1->InnerRadius();
  name = level0->sceneObject->Name() + " - " + level1->sceneObject->Name();
  // Starting on the target means a new arrow appears in place instead of sliding in.
  uTarget = uCurrent = GetNewUTarget();
}

void LevelLink::Update(float newSpeed) {
  speed = newSpeed;
  uTarget = GetNewUTarget();
  const Vec2 d = uTarget - uCurrent;
  enabled = glm::dot(d, d) >= 1e-10f;
}

// Expects one of the link's two ends; any other level gets `level0` back.
Ref<LevelNode> LevelLink::GetOtherLevel(const Ref<LevelNode>& level) const {
  return level == level0 ? level1 : level0;
}

float LevelLink::sort() const {
  // Twice the x of the midpoint between the levels, which sorts the same as the midpoint itself.
  return level0->LevelStateRecord()->posX + level1->LevelStateRecord()->posX;
}

Vec2 LevelLink::GetNewUTarget() const {
  const bool p0 = level0->IsPlayed();
  const bool p1 = level1->IsPlayed();
  const bool b0 = level0->IsBehindFrontier();
  const bool b1 = level1->IsBehindFrontier();
  const bool k0 = level0->LevelStateRecord()->Unlocked();
  const bool k1 = level1->LevelStateRecord()->Unlocked();
  if (p0 && p1) return {1, 1};
  // Blends the base with a frontier term that adds equally to both ends. For a base of (1, 0) the
  // result is (0.8, 0) with neither flag set, (0.9, 0.1) with one and (1, 0.2) with both.
  const auto towards = [](Vec2 base, bool behind, bool behindNext) {
    const float f = behind ? 0.5f : 0.0f;
    const float m = behindNext ? f + 0.5f : f;
    return base * 0.8f + Vec2(m, m) * 0.2f;
  };
  // At most one end is played by now, so these two tests cannot both pass and their order does not
  // matter.
  if (p0 && !b1 && k1) return towards({1, 0}, b0, level0->IsBehindNextFrontier());
  if (k0 && !b0 && p1) return towards({0, 1}, b1, level1->IsBehindNextFrontier());
  return {0, 0};
}

Routine<GenInfo> LinkSpawner::OnCampaignGeneration(Ref<Campaign> campaign) {
  const GenInfo info("LinkSpawner");
  size_t count = 0;
  for (const Ref<LevelNode>& level : campaign->levels) {
    // Both ends list the connection, so only the one seen from the lower index counts.
    for (const Ref<LevelNode>& other : level->ConnectedLevels())
      count += other->Index() > level->Index();
  }
  links.clear();
  links.reserve(count);
  // Every level gets its slots before any link is made, because a link writes into both of its
  // ends; sizing them in the loop below would wipe slots already filled.
  for (const Ref<LevelNode>& level : campaign->levels) {
    level->links.assign(level->LevelStateRecord()->connections.size(), nullptr);
  }
  for (const Ref<LevelNode>& level : campaign->levels) {
    // Walks a copy, so changes to the level's own list while the routine is suspended cannot upset
    // the loop.
    for (const Ref<LevelNode>& other : std::vector(level->ConnectedLevels())) {
      if (other->Index() <= level->Index()) continue;
      const auto link = std::make_shared<Link>(level, other);
      level->links.at(PlaceOf(*level, other->Index())) = link;
      other->links.at(PlaceOf(*other, level->Index())) = link;
      links.push_back(link);
      co_yield info;
    }
  }
  revealed.assign(links.size(), false);
  if (!linkGraphic || !arrowGraphic) Fail("the links need their two graphics");
  linkGraphic->tris.clear();
  // Only room is reserved: the band list stays empty until Reveal appends to it.
  linkGraphic->tris.reserve(6 * links.size());
  arrowGraphic->tris.clear();
  arrowGraphic->tris.reserve(12 * links.size());
  for (int i = 0; i < std::ssize(links); ++i) {
    // Vertices a to a + 2 lie across the `pos0` end and a + 3 to a + 5 across the `pos1` end. Link
    // 2 starts at 12.
    const int a = kArrowVertices * i;
    // Two quads about the middle row, which reads the sprite's bottom edge, so the half arrow in
    // the sprite is mirrored into a whole one.
    arrowGraphic->tris.insert(arrowGraphic->tris.end(), {a, a + 3, a + 4, a, a + 4, a + 1, a + 1,
                                                         a + 4, a + 5, a + 1, a + 5, a + 2});
  }
  co_yield info;
  // Sized before the call to Update, since WriteArrow indexes into the arrow vertices.
  linkGraphic->verts->assign(kLinkVertices * links.size(), CanvasVertex{});
  arrowGraphic->verts->assign(kArrowVertices * links.size(), CanvasVertex{});
  // New links start enabled and already on target, so this pass writes each arrow once and settles
  // it.
  Update();
  // Nothing else here writes band vertices, so without this subscription the bands stay collapsed.
  if (const Ref<LineFrontier> frontier =
          campaign->GetComponentInChildren<LineFrontier>(Inactive::Include);
      frontier && frontier->mainLineAnim) {
    frontier->mainLineAnim->Subscribe(
        TargetAnimator<float>::Setter(this, [this](float depth) { UpdateLinks(depth); }));
  }
  for (int i = 0; i < std::ssize(links); ++i) {
    const Link& link = *links[i];
    if (IsRevealed(link.level0) || IsRevealed(link.level1)) {
      Reveal(i);
    } else {
      for (const auto& [near, far] :
           {std::pair{link.level0, link.level1}, {link.level1, link.level0}}) {
        if (const Shared<AnimatedState> cloud = LevelVisuals::CloudStateOf(near)) {
          // The handler keeps the index, which is also the link's vertex slot, so `links` must not
          // be reordered after this. When the second end clears, the first has already revealed
          // the band.
          cloud->OnActivate.Add(this, [this, i, far] {
            if (!IsRevealed(far)) Reveal(i);
          });
        }
      }
    }
    co_yield info;
  }
  linkGraphic->SetAllDirty();
  arrowGraphic->SetAllDirty();
  SetEnabled(true);
  co_yield info;
}

void LinkSpawner::Reveal(int index) {
  // Without this guard a second call would append the same triangles again. Triangles are kept in
  // the order of revealing, while the vertices stay at their fixed place.
  if (revealed.at(index)) return;
  revealed[index] = true;
  const int a = kLinkVertices * index;
  linkGraphic->tris.insert(linkGraphic->tris.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
  linkGraphic->SetVerticesDirty();
}

void LinkSpawner::UpdateLinks(float depth) {
  if (!linkGraphic) return;
  if (linkSprite) linkGraphic->texture = linkSprite->GetTexture();
  const Rect r = linkSprite ? SpriteBounds::GetUVRect(*linkSprite) : Rect(0, 0, 1, 1);
  std::vector<CanvasVertex>& verts = *linkGraphic->verts;
  for (int i = 0; i < std::ssize(links); ++i) {
    const Link& link = *links[i];
    // The end with the lower depth decides. At depth 5 the band is full while the frontier is at 4
    // or less, has 0.75 of its width and alpha at 4.25, and is gone at 5.
    const float s = Clamp01(
        static_cast<float>(std::min(link.level0->FrontierDepth(), link.level1->FrontierDepth())) -
        depth);
    CanvasVertex* v = &verts.at(kLinkVertices * i);
    if (s <= 0) {
      // Four equal vertices span no area, so the band vanishes while its triangles stay in the
      // list.
      std::fill(v, v + kLinkVertices, CanvasVertex{});
      continue;
    }
    const Vec2 o = Quarter(link.dir) * linkWidth * 0.5f * s;
    const Color32 color(255, 255, 255, Color32(Color(1, 1, 1, s)).a);
    v[0] = At(link.pos0 + o, 1, {r.XMin(), r.YMin()}, color);
    v[1] = At(link.pos0 - o, 1, {r.XMin(), r.YMax()}, color);
    v[2] = At(link.pos1 + o, 1, {r.XMax(), r.YMin()}, color);
    v[3] = At(link.pos1 - o, 1, {r.XMax(), r.YMax()}, color);
    for (int k = 0; k < kLinkVertices; ++k) {
      v[k].uv1 = Vec2(0, linkPixelWidth - 1);
      v[k].uv2 = Vec2(-1, 0);
    }
  }
  linkGraphic->SetVerticesDirty();
}

void LinkSpawner::WriteArrow(int index) {
  const Link& link = *links[index];
  const Rect r = arrowSprite ? SpriteBounds::GetUVRect(*arrowSprite) : Rect(0, 0, 1, 1);
  CanvasVertex* v = &arrowGraphic->verts->at(kArrowVertices * index);
  if (std::max(link.uCurrent.x, link.uCurrent.y) <= 0) {
    std::fill(v, v + kArrowVertices, CanvasVertex{});
    return;
  }
  const Vec2 a = Quarter(link.dir) * arrowWidth / 2.0f;
  // At (1, 0) the ends take the sprite's left and right edges, giving the whole arrow; (0, 1)
  // swaps them and turns it round. At (1, 1) both take the left edge, which is stretched along the
  // link.
  const float c0 = Lerp(r.XMin(), r.XMax(), 1 - link.uCurrent.x);
  const float c1 = Lerp(r.XMin(), r.XMax(), 1 - link.uCurrent.y);
  const Color32 white(255, 255, 255, 255);
  v[0] = At(link.pos0 + a, 0, {c0, r.YMax()}, white);
  v[1] = At(link.pos0, 0, {c0, r.YMin()}, white);
  v[2] = At(link.pos0 - a, 0, {c0, r.YMax()}, white);
  v[3] = At(link.pos1 + a, 0, {c1, r.YMax()}, white);
  v[4] = At(link.pos1, 0, {c1, r.YMin()}, white);
  v[5] = At(link.pos1 - a, 0, {c1, r.YMax()}, white);
}

void LinkSpawner::Update() {
  if (!arrowGraphic) return;
  if (arrowSprite) arrowGraphic->texture = arrowSprite->GetTexture();
  bool moved = false;
  const float frame = Time::Delta();
  for (int i = 0; i < std::ssize(links); ++i) {
    Link& link = *links[i];
    if (!link.enabled) continue;
    moved = true;
    const Vec2 d = link.uTarget - link.uCurrent;
    if (glm::dot(d, d) < kSettled) {
      // The arrow is still written below in this frame, so its exact resting place reaches the
      // mesh before the link is skipped.
      link.enabled = false;
      link.uCurrent = link.uTarget;
    } else {
      const float k = link.speed * frame;
      // The blend covers a share of the rest and the fixed step finishes the tail that a blend
      // alone would drag out. At speed 1 and a 0.02 s frame that is 8% and then up to 0.006. The
      // min stops a long frame from overshooting.
      link.uCurrent = MoveTowards(glm::mix(link.uCurrent, link.uTarget, std::min(1.0f, 4 * k)),
                                  link.uTarget, 0.3f * k);
    }
    WriteArrow(i);
  }
  if (moved) arrowGraphic->SetAllDirty();
}

Ref<PoolableListGrpahic> PoolableListGrpahic::Create(Ref<Transform> parent) {
  const Ref<SceneObject> object = SceneObject::Create("PoolableListGraphic", parent);
  const Ref<PoolableListGrpahic> layer = object->AddComponent<PoolableListGrpahic>();
  layer->canvasGroup = object->AddComponent<CanvasGroup>();
  return layer;
}

void PoolableListGrpahic::SetOn(bool value) {
  if (value == _on) return;
  _on = value;
  // Update switches the component off after a full fade in, so it must be on again for the next
  // fade to run.
  SetEnabled(true);
}

void PoolableListGrpahic::Update() {
  if (!canvasGroup) return;
  constexpr float kFadeRate = 20;
  constexpr float kMostOfAFrame = 0.3f;
  // The cap limits a long frame to 30% of the remaining way, so a full fade takes at least 13
  // frames.
  const float t = std::min(Time::Delta() * kFadeRate, kMostOfAFrame);
  if (_on) {
    canvasGroup->SetAlpha(Lerp(canvasGroup->alpha, 1, t));
    // A repeated Lerp only creeps towards its end, so close to it the alpha is snapped and the
    // fade counts as done.
    if (canvasGroup->alpha > 0.99f) {
      canvasGroup->SetAlpha(1);
      SetEnabled(false);
    }
  } else {
    canvasGroup->SetAlpha(Lerp(canvasGroup->alpha, 0, t));
    if (canvasGroup->alpha < 0.01f) {
      canvasGroup->SetAlpha(0);
      ReturnToPool();
    }
  }
}

}  // namespace skerwind
