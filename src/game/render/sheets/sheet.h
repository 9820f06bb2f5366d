#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/gfx/render_texture.h"
#include "engine/gfx/texture.h"
#include "game/prelude.h"

namespace skerwind {

/// What a sprite asks of a sheet: its pixel size, the empty margin on every side, and the multiple
/// that its lower-left corner is aligned to (when 1 or more).
struct RectRequest {
  int width = 0;
  int height = 0;
  int padding = 0;
  int snapping = 0;

  /// The sprite's pixels when its area starts at `min`.
  Rect GetSpriteRect(Vec2 min) const;
  /// The upper-right corner of the area that the request needs when placed at `min`.
  Vec2 GetMax(Vec2 min) const;
};

/// The free rectangles of a sheet. A request is cut from the lower-left corner of the free
/// rectangle it fits most tightly; returned rectangles merge with free neighbours that share a
/// whole edge. Rectangles are in texels, from the lower-left corner.
class Sheet {
 public:
  Sheet(int width, int height);
  explicit Sheet(const Texture& texture) : Sheet(texture.Width(), texture.Height()) {}

  /// The area taken, padding and snapping gap included: that is what must be given back. Throws
  /// `std::out_of_range` and changes nothing when no free rectangle is large enough.
  Rect GetSquare(const RectRequest& request);
  void ReturnRect(const Rect& rect) { AddSquare(rect); }
  /// Nothing checks that the rectangle was handed out, or only once.
  void AddSquare(Rect rect);

  /// In the order that ties and merges follow.
  const std::vector<Rect>& AvailableSquares() const { return avaliableSquares; }
  void Clear() { avaliableSquares.clear(); }

 private:
  std::vector<Rect> avaliableSquares;
};

/// One large texture that composed sprites copy their pixels into, each into a rectangle of its
/// own for as long as it lives.
class SpriteComposer : public Component {
 public:
  REFLECT(SpriteComposer, Component);

  /// Makes the transparent texture and its allocator, once.
  void MaybeInitalize();
  /// The new game's panel and the campaign each make a sheet while the game starts, and making
  /// one on the device clears 16 MB: where the device can, their room is made meanwhile from the
  /// game's start on, for the first sheets of the usual size to take.
  static void MakeRoomAhead();
  /// The composer that a picture at `member` draws into: the nearest above it, else the first
  /// under its root; none when there is neither.
  static Ref<SpriteComposer> For(Ref<SceneMember> member);
  /// Makes the texture and, with a graphics device, its copy there: the first copy of a whole
  /// sheet is the costliest step of the first picture drawn into it, so a roster pays it up front.
  void Prepare();
  /// `outerRect` is what the caller owns and returns; `innerRect` holds the sprite's pixels.
  void GetRect(Rect& innerRect, Rect& outerRect, int width, int height, int padding, int snapping);
  void ReturnRect(const Rect& rect);
  /// Copies `rect`'s size of pixels from the middle of `renderTexture` to `rect` of the sheet.
  void DrawOnRect(const Rect& rect, Ref<RenderTexture> renderTexture);
  /// The pixels of a texture of `size` that `DrawOnRect` copies for `rect`.
  static PixelRect MiddleOf(Vec2Int size, const Rect& rect);
  /// Copies from the middle of a picture that is already in memory.
  void DrawOnRect(const Rect& rect, const Image& picture);

  Ref<PixelTexture> Texture() const { return tex; }
  Sheet* GetSheet() { return sheet ? &*sheet : nullptr; }
  /// Moves on when anything but this composer has changed the texture's pixels since it last
  /// drew into it: a picture drawn before then may no longer be there.
  uint64_t OwnPicturesSince();

  void OnDestroy() override;

  static constexpr int kUsualSide = 2048;
  int width = kUsualSide;
  int height = kUsualSide;

 private:
  std::optional<Sheet> sheet;
  Ref<PixelTexture> tex;
  /// The texture's count of changes as this composer's last drawing left it.
  uint64_t ownChanges = 0;
  uint64_t foreignChanges = 0;
  static inline std::vector<std::unique_ptr<TextureRoom>> roomsAhead;
  friend struct SpriteComposerReset;
};

}  // namespace skerwind
