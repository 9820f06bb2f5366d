/*
 * Hands out rectangles of one large texture and copies finished pictures into them.
 * `SpriteComposer` makes its texture and `Sheet` on first use; `GetRect` then cuts an area from
 * the free list, `DrawOnRect` fills it, and `ReturnRect` puts it back to merge with its
 * neighbours. A counter of foreign changes runs alongside, so that a caller can tell whether a
 * picture drawn earlier may have been overwritten.
 */
#include "game/render/sheets/sheet.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/lifetime.h"
#include "engine/core/world.h"
#include "engine/gfx/gpu/gpu.h"
#include "engine/gfx/image.h"
#include "engine/gfx/render_texture.h"
#include "game/foundation/scene/scene_object_extensions.h"

namespace skerwind {

DECLARE(SpriteComposer) { FIELDS(width, height); }

// A friend of `SpriteComposer`, so that the reset phase can empty the private static list and no
// room is carried past a reset.
struct SpriteComposerReset {
  static void Run() { SpriteComposer::roomsAhead.clear(); }
};

namespace {

const RegisterSystem kForgetRoomsAhead(Phase::Reset, SpriteComposerReset::Run);

// Needs a snapping of 1 or more, since it divides by it. With snapping 4, 5 becomes 8 and 8 stays
// 8.
int SnapUp(float value, int snapping) {
  return static_cast<int>(std::ceil(value / static_cast<float>(snapping))) * snapping;
}

}  // namespace

// Padding is added before snapping, so the gap on the left and below can exceed the padding but
// never falls short of it: from 133, padding 2 gives 135 and snapping 4 moves that to 136.
Rect RectRequest::GetSpriteRect(Vec2 min) const {
  float x = min.x + static_cast<float>(padding);
  float y = min.y + static_cast<float>(padding);
  if (snapping >= 1) {
    x = static_cast<float>(SnapUp(x, snapping));
    y = static_cast<float>(SnapUp(y, snapping));
  }
  return {x, y, static_cast<float>(width), static_cast<float>(height)};
}

Vec2 RectRequest::GetMax(Vec2 min) const {
  return GetSpriteRect(min).Max() + Vec2(static_cast<float>(padding));
}

Sheet::Sheet(int width, int height) {
  avaliableSquares.emplace_back(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
}

Rect Sheet::GetSquare(const RectRequest& request) {
  int best = -1;
  float bestScore = 0;
  for (size_t i = 0; i < avaliableSquares.size(); ++i) {
    const Rect& free = avaliableSquares[i];
    const Vec2 max = request.GetMax(free.Min());
    // The score is the smaller leftover of the two axes, negative when the request does not fit.
    // The lowest score wins, and the strict comparison below leaves a tie with the earlier
    // rectangle.
    const float score = std::min(free.XMax() - max.x, free.YMax() - max.y);
    if (score >= 0 && (best < 0 || score < bestScore)) {
      best = static_cast<int>(i);
      bestScore = score;
    }
  }
  if (best < 0) {
    throw std::out_of_range(fmt::format("no room in the sheet for {} x {} with padding {}",
                                        request.width, request.height, request.padding));
  }
  // Copied, because the erase below would invalidate a reference into the list.
  const Rect free = avaliableSquares[static_cast<size_t>(best)];
  avaliableSquares.erase(avaliableSquares.begin() + best);

  const Vec2 max = request.GetMax(free.Min());
  const Rect taken(free.x, free.y, max.x - free.x, max.y - free.y);
  const Vec2 rest(free.XMax() - taken.XMax(), free.YMax() - taken.YMax());
  constexpr float kTolerance = 1e-5f;
  if (Length(rest) < kTolerance) return taken;
  if (rest.x == 0) {
    AddSquare({taken.x, taken.YMax(), taken.width, free.height - taken.height});
  } else if (rest.y == 0) {
    // The side with the larger leftover gets the undivided piece. Taking 132 x 132 from an empty
    // 2048 x 2048 sheet leaves equal rests, so the last branch adds 132 x 1916 above and 1916 x
    // 2048 to the right.
    AddSquare({taken.XMax(), taken.y, free.width - taken.width, taken.height});
  } else if (rest.x < rest.y) {
    AddSquare({taken.XMax(), taken.y, free.width - taken.width, taken.height});
    AddSquare({taken.x, taken.YMax(), free.width, free.height - taken.height});
  } else {
    AddSquare({taken.x, taken.YMax(), taken.width, free.height - taken.height});
    AddSquare({taken.XMax(), taken.y, free.width - taken.width, free.height});
  }
  return taken;
}

// Edges are compared exactly, which works because the areas handed out have whole-number
// coordinates. Giving back the 132 x 132 corner of an otherwise empty 2048 sheet first joins the
// piece above into 132 x 2048, then the piece to the right into the full square.
void Sheet::AddSquare(Rect rect) {
  for (size_t i = 0; i < avaliableSquares.size();) {
    const Rect& other = avaliableSquares[i];
    const bool sameRows = rect.YMax() == other.YMax() && rect.YMin() == other.YMin();
    const bool sameColumns = rect.XMax() == other.XMax() && rect.XMin() == other.XMin();
    bool merged = true;
    if (sameRows && rect.XMax() == other.XMin()) {
      rect = {rect.x, rect.y, rect.width + other.width, rect.height};
    } else if (sameRows && rect.XMin() == other.XMax()) {
      rect = {other.x, other.y, rect.width + other.width, rect.height};
    } else if (sameColumns && rect.YMax() == other.YMin()) {
      rect = {rect.x, rect.y, rect.width, rect.height + other.height};
    } else if (sameColumns && rect.YMin() == other.YMax()) {
      rect = {other.x, other.y, rect.width, rect.height + other.height};
    } else {
      merged = false;
    }
    if (merged) {
      avaliableSquares.erase(avaliableSquares.begin() + static_cast<std::ptrdiff_t>(i));
      // The grown rectangle may now share a whole edge with one already passed over, so the search
      // starts again.
      i = 0;
    } else {
      ++i;
    }
  }
  avaliableSquares.push_back(rect);
}

void SpriteComposer::MakeRoomAhead() {
  roomsAhead.clear();
  constexpr size_t kSheets = 2;
  while (roomsAhead.size() < kSheets) {
    std::unique_ptr<TextureRoom> room =
        TextureRoom::MakeAhead(kUsualSide, kUsualSide, TextureFormat::Rgba8, 1, false, Color32{});
    // Without a room the list stays short, and `MaybeInitalize` goes on without one.
    if (!room) return;
    roomsAhead.push_back(std::move(room));
  }
}

void SpriteComposer::MaybeInitalize() {
  if (tex) return;
  tex = PixelTexture::CreateOnDevice(width, height, Color32{}, sceneObject->Name() + " sheet");
  // The helper makes them in turn: the first is ready first.
  if (!roomsAhead.empty() && width == kUsualSide && height == kUsualSide) {
    tex->GiveRoom(std::move(roomsAhead.front()));
    roomsAhead.erase(roomsAhead.begin());
  }
  sheet.emplace(*tex);
  // Taken last, so that changes made while setting up the texture do not count as foreign.
  ownChanges = tex->Changes();
}

Ref<SpriteComposer> SpriteComposer::For(Ref<SceneMember> member) {
  if (const auto above = GetComponentInParentIncludingInactive<SpriteComposer>(member))
    return above;
  return member->transform->Root()->GetComponentInChildren<SpriteComposer>(Inactive::Include);
}

void SpriteComposer::Prepare() {
  MaybeInitalize();
  if (Gpu::IsAttached()) tex->OnDevice();
}

void SpriteComposer::GetRect(Rect& innerRect, Rect& outerRect, int spriteWidth, int spriteHeight,
                             int padding, int snapping) {
  MaybeInitalize();
  const RectRequest request{spriteWidth, spriteHeight, padding, snapping};
  // When the sheet is full this throws before either output is assigned, so the caller's
  // rectangles keep their values.
  outerRect = sheet->GetSquare(request);
  innerRect = request.GetSpriteRect(outerRect.Min());
}

void SpriteComposer::ReturnRect(const Rect& rect) {
  if (sheet) sheet->AddSquare(rect);
}

// `ComposedSprite::Draw` clears by this same rule, so the cleared and the copied pixels agree. For
// a 512 texture and a 134 area the corner is 189.
PixelRect SpriteComposer::MiddleOf(Vec2Int size, const Rect& rect) {
  const Vec2 corner = (Vec2(size) - rect.Size()) / 2.0f;
  return {TruncateToInt(corner.x), TruncateToInt(corner.y), TruncateToInt(rect.width),
          TruncateToInt(rect.height)};
}

uint64_t SpriteComposer::OwnPicturesSince() {
  MaybeInitalize();
  if (tex->Changes() != ownChanges) {
    ownChanges = tex->Changes();
    // Several foreign changes between two calls count as one step; callers compare the value only
    // for equality.
    ++foreignChanges;
  }
  return foreignChanges;
}

void SpriteComposer::DrawOnRect(const Rect& rect, Ref<RenderTexture> renderTexture) {
  MaybeInitalize();
  // Foreign changes must be counted before the paste, because the assignment after it moves
  // `ownChanges` past them and they would go unnoticed.
  OwnPicturesSince();
  tex->PasteFrom(*renderTexture, MiddleOf(renderTexture->Size(), rect), TruncateToInt(rect.x),
                 TruncateToInt(rect.y));
  ownChanges = tex->Changes();
}

void SpriteComposer::DrawOnRect(const Rect& rect, const Image& picture) {
  MaybeInitalize();
  Image source = picture;
  const int w = static_cast<int>(rect.width), h = static_cast<int>(rect.height);
  if (source.width != w || source.height != h) {
    Image middle(w, h);
    // A picture 100 wide goes into an area 132 wide at 16.
    middle.Paste(source, (w - source.width) / 2, (h - source.height) / 2);
    source = std::move(middle);
  }
  OwnPicturesSince();
  tex->Paste(source, static_cast<int>(rect.x), static_cast<int>(rect.y));
  ownChanges = tex->Changes();
}

void SpriteComposer::OnDestroy() {
  if (tex) Destroy(tex);
  if (sheet) sheet->Clear();
}

}  // namespace skerwind
