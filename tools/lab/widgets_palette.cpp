#include <string>

#include "engine/canvas/text/text.h"
#include "engine/core/scene_object.h"
#include "game/uikit/animators/distance_field_animator.h"
#include "game/uikit/graphics/color_modifiers.h"
#include "game/uikit/graphics/graphic_color_parent.h"
#include "lab/widget_gallery.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

void SetText(const Ref<SceneObject>& object, std::string_view text) {
  object->GetComponentInChildren<Text>()->SetText(std::string(text));
}

/// Two panels of one template, each coloured by its one palette colour.
void BuildPalette(GalleryPage& page) {
  const Ref<SceneObject> sea = page.Add("PalettePanel", {-260, 60});
  sea->SetName("Sea");
  const Ref<SceneObject> ember = page.Add("PalettePanel", {260, 60});
  ember->SetName("Ember");
  ember->GetComponent<GraphicColorParent>()->color = Color(0.66f, 0.32f, 0.22f);
  for (const Ref<SceneObject>& panel : {sea, ember}) {
    SetText(page.Find(std::string(panel->Name()) + "/Header"), "Harbour watch");
    SetText(page.Find(std::string(panel->Name()) + "/Ahead"), "Sail");
    SetText(page.Find(std::string(panel->Name()) + "/Hold"), "Hold");
  }
}

void PlayPalette(GalleryPage& page) {
  page.Wait(0.5f);
  page.Shot("rest");
  // The gold wash fades in over one button and out again; the other greys as it is disabled.
  const Ref<DistanceFieldAnimator> ahead =
      page.Find("Sea/Ahead")->GetComponent<DistanceFieldAnimator>();
  ahead->ToggleColorModifier();
  page.Find("Ember/Hold")->GetComponent<DistanceFieldAnimator>()->Toggle();
  page.Hover(page.PointOf("Ember/Ahead"));
  page.Wait(0.6f);
  page.Shot("wash");
  ahead->ToggleColorModifier();
  // One piece takes a colour of its own; the panel's colour is read once, when a piece first
  // builds.
  page.Find("Sea/Cord")->GetComponent<GraphicColorChild>()->SetColor(Color(0.79f, 0.65f, 0.47f));
  page.Find("Ember/Dim")->SetActive(true);
  page.player.Move({8, 8});
  page.Wait(0.6f);
  page.Shot("dimmed");
}

const RegisterGalleryPiece kPalette({"shapes-palette", BuildPalette, PlayPalette});

}  // namespace
}  // namespace lab
