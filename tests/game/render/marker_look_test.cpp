#include <numbers>

#include "engine/content/assets.h"
#include "engine/gfx/image.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "game/prelude.h"
#include "support/drawing_test.h"

namespace skerwind {
namespace {

/// A move marker as big as the view, drawn face on: a nav spot's disc, whose first texture
/// coordinate runs from 0 at the centre through 0.5 on its middle ring to 1 on the rim, as the
/// spot's own mesh carries it.
class MarkerLook : public ::test::DrawingTest {
 protected:
  static constexpr int kRimPoints = 16;

  MarkerLook() { AddCamera()->backgroundColor = kTurf; }

  /// The marker over turf, at its base alpha times `strength` (the flash and the hover).
  Image Drawn(float strength) {
    const Ref<SceneObject> marker = SceneObject::Create("Marker");
    marker->AddComponent<MeshFilter>()->mesh = Disc();
    const Ref<MeshRenderer> renderer = marker->AddComponent<MeshRenderer>();
    const Ref<Material> material = Assets::Get<Material>("TargetMarker");
    renderer->SetMaterial(material);
    Color color = material->GetColor("_Color");
    color.a *= strength;
    renderer->properties.SetColor("_Color", color);
    RunFrames();
    Image seen = Graphics::CaptureScreen();
    Destroy(marker);
    RunFrames();
    return seen;
  }

  static Ref<Mesh> Disc() {
    std::vector<Vec3> positions{Vec3(0)};
    std::vector<Vec2> uvs{Vec2(0)};
    for (int ring = 1; ring <= 2; ++ring) {
      for (int k = 0; k < kRimPoints; ++k) {
        const float angle = 2 * std::numbers::pi_v<float> * (k + 0.5f) / kRimPoints;
        positions.push_back(Vec3(std::cos(angle), std::sin(angle), 0) * (ring * 0.5f));
        uvs.push_back({0, ring * 0.5f});
      }
    }
    std::vector<int> triangles;
    for (int k = 0; k < kRimPoints; ++k) {
      const int inner = 1 + k, innerNext = 1 + (k + 1) % kRimPoints;
      const int outer = inner + kRimPoints, outerNext = innerNext + kRimPoints;
      triangles.insert(triangles.end(),
                       {0, inner, innerNext, inner, outer, outerNext, inner, outerNext, innerNext});
    }
    const Ref<Mesh> mesh = CreateAsset<Mesh>();
    mesh->SetVertices(positions);
    mesh->SetNormals(std::vector<Vec3>(positions.size(), Vec3(0, 0, -1)));
    mesh->SetUvs(0, uvs);
    mesh->SetTriangles(triangles);
    return mesh;
  }

  /// How far the picture lifts the turf at a distance from the marker's centre, along +x.
  static int LiftAt(const Image& seen, float radius) {
    const Vec2Int pixel((Vec2(radius, 0) + 1.0f) * 0.5f * static_cast<float>(kScreenSide));
    const Color32 at = seen.At(pixel.x, pixel.y), turf = Color32(kTurf);
    return std::max({at.r - turf.r, at.g - turf.g, at.b - turf.b});
  }

  static inline const Color kTurf{0.25f, 0.35f, 0.2f, 1};
};

// One marker stands on every spot of the island while a squad is selected, a cell apart, and each
// flashes as it shows: each must be a thin ring well inside its spot, so that neighbours never run
// together into one pale sheet, and the spot's middle must keep the turf's own colour.
TEST_F(MarkerLook, AMoveMarkerIsAThinRingWellInsideItsSpot) {
  const struct {
    float strength;
    const char* what;
  } cases[] = {{1, "shown"}, {2.25f, "flashing"}, {4, "hovered"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Image seen = Drawn(c.strength);
    EXPECT_GT(LiftAt(seen, 0.75f), 40) << "the ring";
    EXPECT_LT(LiftAt(seen, 0.95f), 4) << "the rim, where a neighbour's marker comes near";
    EXPECT_LT(LiftAt(seen, 0.6f), LiftAt(seen, 0.75f) / 3) << "just inside the ring";
  }
  // The middle takes only a faint wash, which brightens under the pointer.
  EXPECT_LT(LiftAt(Drawn(1), 0.3f), 10);
  EXPECT_GT(LiftAt(Drawn(4), 0.3f), LiftAt(Drawn(1), 0.3f));
}

}  // namespace
}  // namespace skerwind
