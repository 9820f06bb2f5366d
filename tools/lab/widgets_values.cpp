#include "lab/widget_gallery.h"

namespace lab {
namespace {

using namespace engine;

void BuildMenuButton(GalleryPage& page) { page.Add("UIButton")->SetName("Button"); }

/// The plank lifts under the pointer, sinks while pressed and dips at the click.
void PlayMenuButton(GalleryPage& page) {
  const Vec2 centre = page.PointOf("Button");
  page.Shot("rest");
  page.player.Move(centre);
  page.Wait(0.5f);
  page.Shot("hover");
  page.player.Press(centre);
  page.Wait(0.5f);
  page.Shot("pressed");
  page.player.Release();
  page.player.Move({10, 10});
}

const RegisterGalleryPiece kMenuButton({"menu-button", BuildMenuButton, PlayMenuButton});

}  // namespace
}  // namespace lab
