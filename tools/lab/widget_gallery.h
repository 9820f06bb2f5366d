#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/scene_object.h"
#include "engine/math/rect.h"
#include "lab/player.h"

namespace engine {
class RectTransform;
}

namespace lab {

/// The page that one piece of the widget gallery is shown on: a rectangle over the whole screen on
/// the menu system's canvas, with the hands and the clock that drive what is on it. The gallery
/// measures the page once the piece has had its turn, so a piece leaves its controls at rest.
class GalleryPage {
 public:
  GalleryPage(std::string piece, engine::Ref<engine::RectTransform> root, GameSession& session,
              Player& player, std::filesystem::path shots);

  /// A copy of a template on the page, its rectangle's centre `offset` pixels from the page's
  /// centre (y up). Throws, naming it, when content has no such template.
  engine::Ref<engine::SceneObject> Add(std::string_view templateName, engine::Vec2 offset = {});

  /// Runs the game for that long.
  void Wait(float seconds);
  /// Where the centre of an element's rectangle is, in pixels from the screen's top left, as the
  /// `Player` takes them.
  engine::Vec2 PointOf(const engine::Ref<engine::SceneObject>& element) const;
  engine::Vec2 PointOf(std::string_view path) const;
  /// The object at a path below the page, such as "Popup/Box"; throws when there is none.
  engine::Ref<engine::SceneObject> Find(std::string_view path) const;

  /// Rests the pointer on `point` until the hover shows, and shoots "hover".
  void Hover(engine::Vec2 point);
  /// Holds a press on `point` for that long, shoots "pressed" and lets go.
  void Press(engine::Vec2 point, float seconds);

  /// With `--shots`, saves the screen as it stands into DIR/<piece>-<name>.png at 1280x720 and
  /// DIR/<piece>-<name>-1440.png at 2560x1440. Does nothing without it.
  void Shot(std::string_view name);

  const std::string& Piece() const { return piece; }
  engine::Ref<engine::RectTransform> Root() const { return root; }

  GameSession& session;
  Player& player;

 private:
  std::string piece;
  engine::Ref<engine::RectTransform> root;
  std::filesystem::path shots;
};

/// One piece of the gallery. `build` puts it on its page with real content; `play` drives it as a
/// player would (hover, press, click, keys, pad, drag), taking shots of what matters, and may be
/// null. The gallery then prints the piece's line. In a window only `build` runs, and the person
/// at the window plays.
struct GalleryPiece {
  std::string_view name;
  void (*build)(GalleryPage& page);
  void (*play)(GalleryPage& page);
};

/// Each piece's file adds it with one of these at namespace scope. The gallery shows the pieces in
/// the order of their names.
struct RegisterGalleryPiece {
  explicit RegisterGalleryPiece(const GalleryPiece& piece);
};

/// What `--atlas FILE.png` runs once the pieces have been shown: it lays the kit's icons out on its
/// page and saves the atlas that it makes of them into the file. One file adds it.
struct RegisterGalleryAtlas {
  explicit RegisterGalleryAtlas(void (*make)(GalleryPage& page, const std::filesystem::path& file));
};

}  // namespace lab
