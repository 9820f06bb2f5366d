/*
 * Draws small scenes and reads pixels back to check draw order, cameras, shader state and
 * keywords, batching, uploads, texture room made ahead and recorded commands. Paint, BlueOver and
 * SquareMesh build materials and meshes; AddCamera, AddSquare and ScreenAt from the fixture set up
 * a view, fill it and read one colour. ScreenAt's places run from -1 to 1 across the screen and an
 * unscaled square reaches 0.5 each way from its centre, which the sampled places depend on. Room
 * made by the device's helper has to be awaited with AwaitHelper before a test counts on it.
 */
#include "support/drawing_test.h"

#include <GLES3/gl3.h>

#include <fmt/ranges.h>

#include <bit>
#include <fstream>
#include <future>

#include "engine/canvas/text/glyph_atlas.h"
#include "engine/content/assets.h"
#include "engine/content/content.h"
#include "engine/core/clone.h"
#include "engine/gfx/command_buffer.h"
#include "engine/gfx/line_batch.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/screen.h"
#include "engine/gfx/shader_globals.h"
#include "support/temporary_folder.h"

namespace engine {
namespace {

using Drawing = ::test::DrawingTest;
using testing::ElementsAre;
using testing::HasSubstr;

/// A material whose fragments are `color`, a GLSL expression that may use `tint` and `uv`.
Ref<Material> Paint(std::string_view declarations, std::string_view color = "tint",
                    std::string_view code = "") {
  return Material::Create(Shader::FromText(fmt::format(R"({}
      [common]
      varying vec4 tint;
      varying vec2 uv;
      [vertex]
      void main() {{ tint = inColor; uv = inUv0; gl_Position = ObjectToClip(inPosition); }}
      [fragment]
      {}
      void main() {{ outColor = {}; }})",
                                                       declarations, code, color)));
}

/// A material of two opaque passes over one vertex stage: the first pass's fragment stage is
/// `first`, and the second, set up further by `settings`, paints blue.
Ref<Material> BlueOver(std::string_view first, std::string_view settings) {
  // The second pass gives no vertex stage and so uses the first's; the settings bear on that
  // second pass.
  return Material::Create(Shader::FromText(fmt::format(R"(
      [vertex]
      void main() {{ gl_Position = ObjectToClip(inPosition); }}
      [fragment]
      {}
      [pass]
      queue opaque
      {}
      [fragment]
      void main() {{ outColor = vec4(0, 0, 1, 1); }})",
                                                       first, settings)));
}

/// A square with sides of 1, repeated `copies` times in the same place.
Ref<Mesh> SquareMesh(int copies = 1) {
  // One pixel at one pixel to the unit, with a centred pivot, gives corners 0.5 either way. Each
  // copy adds 4 vertices and 6 indices, which the test of partial meshes counts on.
  const Ref<Sprite> sprite = Sprite::Create({}, {0, 0, 1, 1}, {0.5f, 0.5f}, 1);
  const Ref<Mesh> mesh = CreateAsset<Mesh>();
  for (int i = 0; i < copies; ++i) mesh->Edit().Append(sprite->GetGeometry());
  return mesh;
}

TEST_F(Drawing, OrdersByQueueThenSortingOrderThenDistance) {
  AddCamera();
  const auto near = AddSquare(kRed, {0, 0, -1}), far = AddSquare(kGreen, {0, 0, 1});
  // With queue and sorting order equal, the farther square is drawn first and the red one covers
  // it. A higher sorting order then beats distance, and a later queue beats the sorting order.
  EXPECT_EQ(ScreenAt(), "FF0000");
  far->sortingOrder = 1;
  EXPECT_EQ(ScreenAt(), "00FF00");
  near->SetMaterial(Paint("queue transparent +1"));
  EXPECT_EQ(ScreenAt(), "FF0000");

  near->SetMaterial(Paint(""));
  EXPECT_EQ(ScreenAt(), "FF0000") << "the opaque one is drawn first, but its depth hides the other";
}

TEST_F(Drawing, CamerasHeedMaskDepthViewportAndTarget) {
  const auto inset = AddCamera(), main = AddCamera();
  inset->depth = 1;
  inset->viewport = {0.75f, 0.75f, 0.25f, 0.25f};
  inset->backgroundColor = kBlue;
  main->cullingMask = ~LayerMask::Of(3);
  AddSquare(kRed)->sceneObject->layer = 3;
  EXPECT_EQ(ScreenAt(), "000000");
  EXPECT_EQ(ScreenAt(0.75f, 0.75f), "FF0000");
  EXPECT_EQ(ScreenAt(0.95f, 0.95f), "0000FF");

  inset->SetEnabled(false);
  inset->targetTexture = RenderTexture::Create(16, 16);
  // A disabled camera still draws when told to, here into its own texture: the viewport takes
  // pixels 12 to 15 of 16, and 14 is inside the square. The screen's corner is black because the
  // main camera masks layer 3 out.
  inset->Render();
  EXPECT_EQ(ScreenAt(0.75f, 0.75f), "000000");
  EXPECT_EQ(inset->targetTexture->Read().At(14, 14), Color32(kRed));
}

TEST_F(Drawing, TheScreensPictureIsOpaqueAndAKeptOneTakesEachNewFrameAndSize) {
  AddCamera();
  // Drawn without blending, the square leaves its alpha of 0 in the screen's buffer.
  const auto square = AddSquare(Color(1, 0.5f, 0, 1));
  square->SetMaterial(Paint("", "vec4(tint.rgb, 0.0)"));
  Image kept;
  Graphics::CaptureScreen(kept);
  ASSERT_EQ(kept.width, kScreenSide);
  ASSERT_EQ(kept.height, kScreenSide);
  EXPECT_EQ(kept.At(32, 32), Color32(255, 128, 0));
  EXPECT_EQ(kept.At(2, 2), Color32(kBlack));
  EXPECT_EQ(kept, Graphics::CaptureScreen());

  square->color = kBlue;
  Screen::ReportSize({48, 24}, false);
  Graphics::CaptureScreen(kept);
  EXPECT_EQ(kept.width, 48);
  EXPECT_EQ(kept.height, 24);
  EXPECT_EQ(kept.pixels.size(), 48u * 24u);
  EXPECT_EQ(kept.At(24, 12), Color32(kBlue));
  EXPECT_EQ(kept, Graphics::CaptureScreen());

  // One whose pixels were handed on is made anew.
  const Image handedOn = std::move(kept);
  // After the move the width and height may still say 48 by 24 while the pixels are gone, so a
  // matching size is not enough reason to write into the old storage.
  Graphics::CaptureScreen(kept);
  EXPECT_EQ(kept.pixels.size(), 48u * 24u);
  EXPECT_EQ(kept, handedOn);
}

TEST_F(Drawing, PropertySetsWinOverMaterialsAndMaterialsOverGlobals) {
  AddCamera();
  const auto square = AddSquare(kWhite);
  square->SetMaterial(
      Paint("property float _Green = 1", "vec4(_Red, _Green, 0.0, 1.0)", "uniform float _Red;"));
  // _Red is set nowhere yet and reads as 0. Each step then sets it one level closer to the
  // drawing, and the byte tells which level won: 0.2 is 33 in hex, 0.4 is 66 and 0.6 is 99.
  EXPECT_EQ(ScreenAt(), "00FF00");
  ShaderGlobals().SetFloat("_Red", 0.2f);
  EXPECT_EQ(ScreenAt(), "33FF00");
  square->GetMaterial()->SetFloat("_Red", 0.4f);
  EXPECT_EQ(ScreenAt(), "66FF00");
  square->properties.SetFloat("_Red", 0.6f);
  EXPECT_EQ(ScreenAt(), "99FF00");
}

TEST_F(Drawing, GlobalAndMaterialKeywordsCombineInCodeAndState) {
  AddCamera();
  const Ref<Material> material = Paint("cull front if _A _B", "color", R"(
      #if defined(_A)
      const vec4 color = vec4(1, 0, 0, 1);
      #elif defined(_B)
      const vec4 color = vec4(0, 1, 0, 1);
      #else
      const vec4 color = vec4(0, 0, 1, 1);
      #endif)");
  const auto square = AddSquare(kWhite);
  square->SetMaterial(material);
  EXPECT_EQ(ScreenAt(), "0000FF");
  material->SetKeyword("_A");
  square->SetMaterial(Instantiate(material));
  EXPECT_EQ(ScreenAt(), "FF0000");
  // Now _A comes from the material and _B from the globals. Culling asks for both, so the front is
  // gone and the background shows; with _A off again, _B alone picks green and culls no front.
  GlobalKeywords().Set("_B");
  EXPECT_EQ(ScreenAt(), "000000");
  square->GetMaterial()->SetKeyword("_A", false);
  EXPECT_EQ(ScreenAt(), "00FF00");
}

TEST_F(Drawing, StencilLimitsALaterMaterial) {
  AddCamera();
  const auto mask = AddSquare(kBlue, {0.5f, 0, 0}), shown = AddSquare(kRed);
  // The mask writes 7 into the stencil and nothing else; depth written here could hide the red
  // square at the same z. It covers x from 0 to 1 and the red -0.5 to 0.5, so red shows from 0 to
  // 0.5. The red's later queue makes sure that the stencil is there first.
  mask->SetMaterial(Paint("colorMask none\n depthWrite off\n stencil always 7 replace"));
  shown->SetMaterial(Paint("queue opaque +1\n stencil equal _Stencil keep"));
  shown->properties.SetFloat("_Stencil", 7);
  EXPECT_EQ(ScreenAt(-0.25f), "000000");
  EXPECT_EQ(ScreenAt(0.25f), "FF0000");
  EXPECT_EQ(ScreenAt(0.75f), "000000");
}

TEST_F(Drawing, EveryMaterialAndPassRedrawsAMeshOfAnySizeEvenWhenMirrored) {
  AddCamera();
  const auto renderer = SceneObject::Create()->AddComponent<MeshRenderer>();
  const auto filter = renderer->AddComponent<MeshFilter>();
  // The second pass names no queue or blend, and white can come out only if it too blends by max
  // with the red and green before it.
  const Ref<Material> twoPasses = Material::Create(Shader::FromText(R"(
      queue transparent
      blend max
      [vertex]
      void main() { gl_Position = ObjectToClip(inPosition); }
      [fragment]
      void main() { outColor = vec4(0, 1, 0, 1); }
      [pass]
      [fragment]
      void main() { outColor = vec4(0, 0, 1, 1); })"));
  renderer->materials = {Paint("", "tint * vec4(1, 0, 0, 1)"), twoPasses};
  renderer->transform->SetPosition({0.5f, 0.5f, 0});
  for (const int copies : {1, 100}) {
    // A scale of -1 turns the winding round, so the culled side has to change with it, or the
    // mirrored square would vanish. The half turn about y further down is no mirroring: there the
    // back really faces the camera.
    for (const float scale : {1, -1}) {
      filter->mesh = SquareMesh(copies);
      renderer->transform->SetLocalScale({scale, 1, 1});
      EXPECT_EQ(ScreenAt(0.9f, 0.9f), "FFFFFF") << copies << " copies, scale " << scale;
    }
  }
  filter->mesh->SetColors(std::vector<Color32>(filter->mesh->VertexCount(), kBlack));
  EXPECT_EQ(ScreenAt(0.9f, 0.9f), "00FFFF");
  renderer->transform->SetEuler({0, 180, 0});
  EXPECT_EQ(ScreenAt(0.9f, 0.9f), "000000") << "its back is culled";
}

TEST_F(Drawing, ARendererCanDrawAPartOfItsMesh) {
  AddCamera();
  const auto renderer = SceneObject::Create()->AddComponent<MeshRenderer>();
  const Ref<Mesh> mesh = SquareMesh(2);
  // The first square on the left, the second on the right.
  std::vector<Vec3> positions = mesh->Vertices();
  for (size_t i = 0; i < positions.size(); ++i) positions[i].x += i < 4 ? -0.5f : 0.5f;
  mesh->SetVertices(positions);
  renderer->AddComponent<MeshFilter>()->mesh = mesh;
  renderer->SetMaterial(Paint("", "vec4(1, 0, 0, 1)"));
  const auto shows = [&] { return ScreenAt(-0.5f) + " " + ScreenAt(0.5f); };
  EXPECT_EQ(shows(), "FF0000 FF0000");
  // The mesh has 12 indices, 6 to a square. With no count set, the part runs from firstIndex to
  // the end; a count of 600 from 6 is cut to the 6 that exist, and a count of 0 makes no draw
  // call.
  renderer->firstIndex = 6;
  EXPECT_EQ(shows(), "000000 FF0000") << "from the second square on";
  renderer->indexCount = 6;
  EXPECT_EQ(shows(), "000000 FF0000");
  renderer->firstIndex = 0;
  EXPECT_EQ(shows(), "FF0000 000000");
  renderer->firstIndex = 6;
  renderer->indexCount = 600;
  EXPECT_EQ(shows(), "000000 FF0000") << "what lies beyond the mesh is left out";
  renderer->indexCount = 0;
  EXPECT_EQ(shows(), "000000 000000");
  EXPECT_EQ(Graphics::Counts().drawCalls, 0);
}

TEST_F(Drawing, APassThatAKeywordLeavesWritingNothingCostsNoDrawCall) {
  AddCamera();
  const Ref<Material> material = BlueOver("void main() { outColor = vec4(1, 0, 0, 1); }",
                                          "colorMask none if _QUIET\n depthWrite off if _QUIET");
  const auto square = AddSquare(kWhite);
  square->SetMaterial(material);
  EXPECT_EQ(ScreenAt(), "0000FF");
  EXPECT_EQ(Graphics::Counts().drawCalls, 2);
  // The second pass now writes neither colour nor depth and has no stencil line, so drawing it
  // could change nothing. Leaving it out lets the first pass's red show, which the blue had
  // painted over.
  material->SetKeyword("_QUIET");
  square->SetMaterial(Instantiate(material));
  EXPECT_EQ(ScreenAt(), "FF0000");
  EXPECT_EQ(Graphics::Counts().drawCalls, 1);
}

TEST_F(Drawing, KeywordsThatAPassNeverNamesShareItsProgramButNotItsSettings) {
  AddCamera();
  const Ref<Material> material = BlueOver(R"(void main() {
      #ifdef _RED
        outColor = vec4(1, 0, 0, 1);
      #else
        outColor = vec4(0, 1, 0, 1);
      #endif
      })",
                                          "blend max if _BLEND");
  const Shader& shader = *material->shader;
  KeywordSet none, red, blend;
  red.Set("_RED");
  blend.Set("_BLEND");
  const KeywordSet both = red | blend;
  // A pass's programs differ by the keywords that its code names: _RED in the first pass, none in
  // the second. _BLEND stands only in the settings, so it changes the blend state while the
  // program stays the same.
  EXPECT_NE(shader.Program(0, none), shader.Program(0, red));
  EXPECT_EQ(shader.Program(0, red), shader.Program(0, both));
  EXPECT_EQ(shader.Program(0, none), shader.Program(0, blend));
  EXPECT_EQ(shader.Program(1, none), shader.Program(1, red));
  EXPECT_EQ(shader.Program(1, none), shader.Program(1, both));
  EXPECT_NE(shader.Program(0, none), shader.Program(1, none));
  EXPECT_NE(shader.Settings(1, none).state.blend, shader.Settings(1, blend).state.blend);

  const auto square = AddSquare(kWhite);
  // Blue replaces the first pass's colour unless _BLEND takes the larger value of each channel:
  // green with blue gives 00FFFF, red with blue FF00FF. Without _BLEND the choice of red or green
  // is hidden.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "0000FF"}, {{"_BLEND"}, "00FFFF"}, {{"_RED", "_BLEND"}, "FF00FF"}, {{"_RED"}, "0000FF"}};
  for (const auto& [keywords, color] : cases) {
    const Ref<Material> copy = Instantiate(material);
    for (const std::string& keyword : keywords) copy->SetKeyword(keyword);
    square->SetMaterial(copy);
    EXPECT_EQ(ScreenAt(), color) << fmt::format("{}", fmt::join(keywords, " "));
  }
}

TEST_F(Drawing, AThousandSpritesOfOneMaterialAreOneDrawCall) {
  AddCamera();
  for (int i = 0; i < 1000; ++i) {
    // The red square has the smallest z and must end up on top where others overlap it, at -0.5.
    // The last ones, centred near 0.6, reach as far as 0.9. Colour, place and flip differ between
    // sprites, yet must not split the call.
    const auto square = AddSquare(i == 0 ? kRed : kGreen, {i * 0.001f - 0.4f, 0, i * 0.001f});
    square->flipX = i % 2;
    square->properties.SetFloat("_Hover", 0);
  }
  EXPECT_EQ(ScreenAt(-0.5f), "FF0000");
  EXPECT_EQ(ScreenAt(0.9f), "00FF00");
  EXPECT_EQ(Graphics::Counts().items, 1000);
  EXPECT_EQ(Graphics::Counts().drawCalls, 1);
}

TEST_F(Drawing, PropertiesThatTheShaderDoesNotReadDoNotSplitADrawCall) {
  AddCamera();
  const Ref<Material> material = Paint("property color _Color = #FFFFFF", "_Color");
  std::vector<Ref<SpriteRenderer>> squares;
  for (int i = 0; i < 4; ++i) {
    squares.push_back(AddSquare(kWhite, {i * 0.5f - 0.75f, 0, i * 0.001f}));
    squares.back()->transform->SetLocalScale({0.4f, 1, 1});
    squares.back()->SetMaterial(material);
    squares.back()->properties.SetFloat("_Hover", static_cast<float>(i));
    if (i == 0) squares.back()->properties.SetColor("_Unread", kBlue);
  }
  EXPECT_EQ(ScreenAt(-0.75f), "FFFFFF");
  EXPECT_EQ(Graphics::Counts().drawCalls, 1);

  // The changed square lies between the others in depth, and their order has to be kept: those on
  // one side of it, itself, and the one on the other side make three calls.
  squares[2]->properties.SetColor(kColorId, kRed);
  EXPECT_EQ(ScreenAt(-0.75f), "FFFFFF");
  EXPECT_EQ(ScreenAt(0.25f), "FF0000");
  EXPECT_EQ(ScreenAt(0.75f), "FFFFFF");
  EXPECT_EQ(Graphics::Counts().drawCalls, 3) << "a value that it reads still does";
}

TEST_F(Drawing, TexturesStartAtTheBottomLeftAndShowLaterEdits) {
  const Ref<PixelTexture> texture = PixelTexture::Create(2, 2, kBlue);
  texture->SetPixel(0, 0, Color32(255, 0, 0, 0));
  const Ref<RenderTexture> copy = RenderTexture::Create(2, 2);
  Graphics::Blit(texture, copy);
  EXPECT_EQ(copy->Read(), texture->GetImage());
  // Of the 1 by 5 strip just one pixel falls inside the texture, at (1, 1). The reading of 2
  // pixels from x = 1 runs over the edge as well, and its second pixel comes back as Color32().
  texture->Paste(Image(1, 5, kGreen), 1, 1);
  Graphics::Blit(texture, copy);
  EXPECT_EQ(copy->Read(), texture->GetImage());
  EXPECT_THAT(copy->Read({1, 1, 2, 1}).pixels, ElementsAre(Color32(kGreen), Color32()));
}

TEST_F(Drawing, EditsInPlacesApartReachTheDeviceEachWhole) {
  // Only the box round the changes is sent: its rows must be read at the picture's own stride.
  const Ref<PixelTexture> texture = PixelTexture::Create(7, 5, kBlue);
  const Ref<RenderTexture> copy = RenderTexture::Create(7, 5);
  Graphics::Blit(texture, copy);
  Image patch(2, 3, kGreen);
  patch.At(1, 2) = Color32(255, 0, 0, 255);
  // Together the three changes cover x 0 to 5 and y 0 to 4, a box 6 wide in a picture 7 wide, so
  // rows read at the box's width would slip by one pixel each. The patch's red pixel (1, 2) lands
  // at (2, 3).
  texture->Paste(patch, 1, 1);
  texture->SetPixel(5, 0, Color32(kWhite));
  texture->Paste(Image(3, 1, Color32(0, 0, 0, 255)), -1, 4);
  Graphics::Blit(texture, copy);
  EXPECT_EQ(copy->Read(), texture->GetImage());
  EXPECT_EQ(copy->Read({1, 3, 2, 1}).pixels,
            (std::vector{Color32(kGreen), Color32(255, 0, 0, 255)}));
  // This pixel lies outside the box already sent, so a change after an upload must be noted
  // afresh.
  texture->SetPixel(6, 4, Color32(kGreen));
  Graphics::Blit(texture, copy);
  EXPECT_EQ(copy->Read(), texture->GetImage());
}

/// A picture with a red and a half-clear green pixel, and a target that it is drawn into.
std::pair<Image, Ref<RenderTexture>> DrawnPicture() {
  Image drawn(4, 3, kBlue);
  // The two odd pixels sit at places that a flip would move, and the alpha of 128 would give away
  // a copy that was blended.
  drawn.At(1, 2) = Color32(255, 0, 0, 255);
  drawn.At(3, 0) = Color32(0, 255, 0, 128);
  const Ref<RenderTexture> source = RenderTexture::Create(4, 3);
  Graphics::Blit(PixelTexture::Create(drawn), source);
  return {drawn, source};
}

TEST_F(Drawing, APictureDrawnOnTheDeviceIsPastedAsItsReadingWouldBe) {
  const auto [drawn, source] = DrawnPicture();
  ASSERT_EQ(source->Read(), drawn);

  const Ref<PixelTexture> sheet = PixelTexture::Create(9, 6, Color32(kWhite));
  Image expected = sheet->GetImage();
  sheet->PasteFrom(*source, {1, 0, 3, 3}, 5, 2);
  expected.Paste(source->Read({1, 0, 3, 3}), 5, 2);
  EXPECT_EQ(sheet->GetImage(), expected);
  // Where it does not fit it goes as a reading does: outside the source is transparent.
  sheet->PasteFrom(*source, {2, 1, 3, 3}, 7, 4);
  expected.Paste(source->Read({2, 1, 3, 3}), 7, 4);
  EXPECT_EQ(sheet->GetImage(), expected);
  const Ref<RenderTexture> copy = RenderTexture::Create(9, 6);
  Graphics::Blit(sheet, copy);
  EXPECT_EQ(copy->Read(), expected);
}

TEST_F(Drawing, PixelsKeptOnTheDeviceTakePastesAndReadingsAsPixelsInMemoryDo) {
  const auto [drawn, source] = DrawnPicture();
  const Ref<PixelTexture> kept = PixelTexture::Create(9, 6, Color32(kWhite));
  const Ref<PixelTexture> sheet = PixelTexture::CreateOnDevice(9, 6, Color32(kWhite));
  EXPECT_FALSE(sheet->HoldsPixels());
  // Cut by the sheet's edges, and by the source's; a smaller one after a larger.
  for (const Ref<PixelTexture>& texture : {kept, sheet}) {
    // Both textures take the same four pastes, one in memory and one on the device, so the first
    // gives the expected result for the second. Pixel (5, 4) is the source's red (1, 2), moved by
    // (4, 2).
    texture->Paste(drawn, -1, 4);
    texture->PasteFrom(*source, {1, 0, 3, 3}, 5, 2);
    texture->PasteFrom(*source, {1, 2, 2, 1}, 0, 1);
    texture->PasteFrom(*source, {2, 1, 3, 3}, 7, 4);
  }
  EXPECT_EQ(sheet->GetPixel(5, 4), Color32(255, 0, 0, 255));
  EXPECT_EQ(sheet->GetPixel(0, 0), Color32(kWhite));
  EXPECT_FALSE(sheet->HoldsPixels()) << "a pixel is asked of the device";
  const Ref<RenderTexture> copy = RenderTexture::Create(9, 6);
  Graphics::Blit(sheet, copy);
  EXPECT_EQ(copy->Read(), kept->GetImage());
  // The whole picture comes back into memory, and any edit keeps it there.
  EXPECT_EQ(sheet->GetImage(), kept->GetImage());
  EXPECT_TRUE(sheet->HoldsPixels());
  for (const Ref<PixelTexture>& texture : {kept, sheet}) texture->SetPixel(8, 0, Color32(kGreen));
  Graphics::Blit(sheet, copy);
  EXPECT_TRUE(sheet->HoldsPixels());
  EXPECT_EQ(copy->Read(), kept->GetImage());
}

/// Until the device's helper has done all that it was given.
void AwaitHelper() {
  std::promise<void> done;
  // This job is handed over last, so the wait ends once the earlier ones are done. If the helper
  // takes no job, the assertion returns before a wait that would never end. The promise lives on
  // the stack, so the function may not return while an accepted job is pending.
  ASSERT_TRUE(Gpu::Help([&] { done.set_value(); }));
  done.get_future().wait();
}

TEST_F(Drawing, GlyphTexelsReadAsTheAlphaOfWhiteWhereverTheyArePasted) {
  // Rows of odd widths at odd places, uploaded before and after the first drawing; the atlas's
  // size of texture has its room made ahead.
  for (const Vec2Int& size : {Vec2Int(7, 5), Vec2Int(2048, 2048)}) {
    SCOPED_TRACE(fmt::format("{} by {}", size.x, size.y));
    const Ref<GlyphTexture> texture = GlyphTexture::Create(size.x, size.y);
    if (size.x > 7) AwaitHelper();
    const auto field = [](int width, int height, uint8_t first) {
      GlyphCoverage made{width, height, 0, 0, std::vector<uint8_t>(size_t(width) * height)};
      for (size_t i = 0; i < made.pixels.size(); ++i) made.pixels[i] = uint8_t(first + 17 * i);
      return made;
    };
    const auto expected = [&] {
      Image image(size.x, size.y);
      for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = Color32(255, 255, 255, texture->Texels()[i]);
      return image;
    };
    texture->Paste(field(3, 2, 1), 1, 0);
    const Ref<RenderTexture> copy = RenderTexture::Create(size.x, size.y);
    Graphics::Blit(texture, copy);
    EXPECT_TRUE(copy->Read() == expected());
    // The 3 by 2 field was pasted at (1, 0), so (2, 1) is its pixel (1, 1), index 1 * 3 + 1 = 4,
    // with the value 1 + 68 = 69.
    EXPECT_EQ(copy->Read({2, 1, 1, 1}).pixels.front(), Color32(255, 255, 255, 1 + 17 * 4));
    // In the 7 by 5 texture this field sticks out by a column and a row, which are cut off. Place
    // (4, 4) is its pixel (1, 1), index 5 + 1 = 6, with the value 9 + 102 = 111.
    texture->Paste(field(5, 3, 9), 3, 3);
    texture->Paste(field(1, 1, 200), 0, 4);
    Graphics::Blit(texture, copy);
    EXPECT_TRUE(copy->Read() == expected());
    EXPECT_EQ(copy->Read({4, 4, 1, 1}).pixels.front(), Color32(255, 255, 255, 9 + 17 * 6));
  }
}

TEST_F(Drawing, AContentPictureReachesTheDeviceOnlyAtTheSizeItsTextureSays) {
  const test::TemporaryFolder folder;
  std::filesystem::create_directories(folder.Path() / "data");
  std::ofstream(folder.Path() / "data" / "masks.yaml") << R"(
{name: Sized, class: PixelTexture, size: {x: 2, y: 1}, image: {width: 2, height: 1, pixels: ["#00FF00", "#0000FF"]}}
---
{name: Unsized, class: PixelTexture, image: {width: 2, height: 1, pixels: ["#00FF00", "#0000FF"]}}
)";
  RemountAfterwards();
  Content::Mount({Content::DefaultFolder(), Content::BakedFolder(), folder.Path()});
  const Ref<RenderTexture> copy = RenderTexture::Create(2, 1);
  // A texture that states no size counts as 1 by 1, whatever its picture measures. The mismatch
  // comes out as a reported error when the texture is drawn, not as an exception.
  Graphics::Blit(Assets::Get<PixelTexture>("Sized"), copy);
  EXPECT_THAT(copy->Read().pixels, ElementsAre(Color32(0, 255, 0, 255), Color32(0, 0, 255, 255)));
  // Without a size the device would be handed two pixels for one and show the texture blank.
  Graphics::Blit(Assets::Get<PixelTexture>("Unsized"), copy);
  EXPECT_THAT(TakeErrors(),
              ElementsAre(HasSubstr("Texture 'Unsized' is 1 by 1, its picture 2 by 1")));
}

TEST_F(Drawing, APicturesPixelsLeaveMemoryOnTheDeviceAndStayOnceRead) {
  const test::TemporaryFolder folder;
  Image picture(2, 2, kBlue);
  picture.At(1, 0) = Color32(255, 0, 0, 255);
  picture.SavePng(folder.Path() / "sail.png");
  const Ref<PixelTexture> texture = CreateAsset<PixelTexture>();
  texture->SetFile(folder.Path() / "sail.png", 2, 2);
  const Ref<RenderTexture> copy = RenderTexture::Create(2, 2);
  // Drawing loads the file and sends it to the device, after which the copy in memory is let go.
  // The blit after GetPixel shows that this is not repeated: pixels that were asked for outlast an
  // upload.
  Graphics::Blit(texture, copy);
  EXPECT_EQ(copy->Read(), picture);
  EXPECT_FALSE(texture->HoldsPixels());
  // What reads them on the CPU, as the land's mesh does, gets them, and they stay.
  EXPECT_EQ(texture->GetPixel(1, 0), picture.At(1, 0));
  Graphics::Blit(texture, copy);
  EXPECT_TRUE(texture->HoldsPixels());
  // An edit is never lost to the file.
  texture->SetPixel(0, 0, Color32(kGreen));
  Graphics::Blit(texture, copy);
  EXPECT_EQ(copy->Read(), texture->GetImage());
  EXPECT_EQ(texture->GetPixel(0, 0), Color32(kGreen));
}

/// Each level of a texture as the device holds it.
std::vector<Image> DeviceLevels(const Texture& texture) {
  // Each level is attached to a framebuffer and read at its own size, which halves at each step
  // but never falls below 1: 20 by 6 is followed by 10 by 3, 5 by 1, 2 by 1 and 1 by 1. In the
  // loop levels.size() is the level's number, because its image is added after the attachment.
  GpuTexture* onDevice = texture.OnDevice();
  onDevice->Bind(0, texture.filter, texture.wrap);
  std::vector<Image> levels;
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  for (Vec2Int size = texture.Size(); levels.size() < size_t(texture.mipLevels);
       size = glm::max(size / 2, Vec2Int(1))) {
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           onDevice->Handle(), static_cast<GLint>(levels.size()));
    Image& level = levels.emplace_back(size.x, size.y);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, level.pixels.data());
  }
  glDeleteFramebuffers(1, &framebuffer);
  return levels;
}

TEST_F(Drawing, RoomMadeAheadGoesToOneTextureOfItsMeasures) {
  // 20 levels are asked for, but a longest side of 2048 allows 12, the number that Take names
  // below. At 4 bytes a pixel, 2048 by 512 comes to exactly 4 MB, just enough for room to be made.
  const auto ahead = [] { return TextureRoom::MakeAhead(2048, 512, TextureFormat::Rgba8, 20); };
  const std::unique_ptr<TextureRoom> taken = ahead(), other = ahead();
  ASSERT_TRUE(taken && other);
  AwaitHelper();
  // Levels are counted as the texture counts them, cut to what the size allows.
  const unsigned name = taken->Take(2048, 512, TextureFormat::Rgba8, 12);
  EXPECT_NE(name, 0u);
  EXPECT_TRUE(glIsTexture(name));
  EXPECT_EQ(taken->Take(2048, 512, TextureFormat::Rgba8, 12), 0u);
  glDeleteTextures(1, &name);
  EXPECT_EQ(other->Take(2048, 256, TextureFormat::Rgba8, 12), 0u);
  EXPECT_EQ(other->Take(2048, 512, TextureFormat::Rgba8, 12), 0u) << "refused once, it is let go";
  EXPECT_FALSE(TextureRoom::MakeAhead(Gpu::MaxTextureSize() + 1, 1024, TextureFormat::Rgba8, 1));
  EXPECT_FALSE(TextureRoom::MakeAhead(1024, 1023, TextureFormat::Rgba8, 1)) << "below 4 MB";

  // A target's depth comes with the room, and goes with it when the room is refused.
  const auto deep = [] {
    return TextureRoom::MakeAhead(1024, 1024, TextureFormat::Rgba8, 1, true);
  };
  const std::unique_ptr<TextureRoom> kept = deep(), refused = deep();
  ASSERT_TRUE(kept && refused);
  AwaitHelper();
  const unsigned texture = kept->Take(1024, 1024, TextureFormat::Rgba8, 1);
  const unsigned depth = kept->TakeDepth();
  EXPECT_TRUE(glIsTexture(texture));
  EXPECT_TRUE(glIsRenderbuffer(depth));
  EXPECT_EQ(kept->TakeDepth(), 0u);
  glDeleteTextures(1, &texture);
  glDeleteRenderbuffers(1, &depth);
  EXPECT_EQ(refused->Take(1024, 512, TextureFormat::Rgba8, 1), 0u);
  EXPECT_EQ(refused->TakeDepth(), 0u);
}

TEST_F(Drawing, APictureOnTheDeviceInRoomFilledAheadIsFilledOnlyWithItsOwnColour) {
  const Color32 blank(10, 20, 30, 40), other(50, 60, 70, 80);
  // The room's fill is the picture's own, another colour, or none; or the room is refused.
  for (const auto& [fill, side] : {std::pair(std::optional(blank), 1024),
                                   {std::optional(other), 1024},
                                   {std::optional<Color32>(), 1024},
                                   {std::optional(blank), 2048}}) {
    SCOPED_TRACE(fmt::format("fill {}, room of {}", fill ? fill->r : 0, side));
    const Ref<PixelTexture> texture = PixelTexture::CreateOnDevice(1024, 1024, blank);
    texture->GiveRoom(TextureRoom::MakeAhead(side, side, TextureFormat::Rgba8, 1, false, fill));
    AwaitHelper();
    // The paste covers x 1000 to 1001 and y 3 to 4, so the three places read afterwards show the
    // ground. They would show the other colour if any fill were taken for the picture's own, and
    // undefined pixels if an unfilled room were left so.
    texture->Paste(Image(2, 2, Color32(kRed)), 1000, 3);
    EXPECT_EQ(texture->GetPixel(1001, 4), Color32(kRed));
    for (const Vec2Int& place : {Vec2Int(0, 0), Vec2Int(1023, 1023), Vec2Int(512, 700)})
      EXPECT_EQ(texture->GetPixel(place.x, place.y), blank);
  }
}

TEST_F(Drawing, ATargetInRoomMadeAheadDrawsDepthAndStencilAsItsOwnRoomWould) {
  const auto camera = AddCamera();
  camera->SetEnabled(false);
  const auto mask = AddSquare(kBlue, {0.5f, 0, 0}), shown = AddSquare(kRed);
  mask->SetMaterial(Paint("colorMask none\n depthWrite off\n stencil always 7 replace"));
  shown->SetMaterial(Paint("queue opaque +1\n stencil equal _Stencil keep"));
  shown->properties.SetFloat("_Stencil", 7);
  // Drawn after the red and behind it: the red's depth hides it where the stencil let red in.
  AddSquare(kGreen, {0.25f, 0, 1})->SetMaterial(Paint("queue opaque +2"));
  const auto draw = [&](bool ahead) {
    const Ref<RenderTexture> target = RenderTexture::Create(1024, 1024, DepthBuffer::WithStencil);
    if (ahead) {
      target->GiveRoom(RenderTexture::MakeRoomAhead(target->Size(), DepthBuffer::WithStencil));
      AwaitHelper();
    }
    camera->targetTexture = target;
    camera->Render();
    return target->Read();
  };
  const Image own = draw(false), ahead = draw(true);
  // Pixel x stands for x / 512 - 1. 640 is 0.25, where the red passes the stencil and its depth
  // keeps the green out; 460 is about -0.1, outside the mask; 819 is about 0.6, past the red's
  // edge. Without a stencil 460 would turn red, and without depth 640 would turn green.
  EXPECT_EQ(own.At(640, 512), Color32(kRed));
  EXPECT_EQ(own.At(460, 512), Color32(kGreen));
  EXPECT_EQ(own.At(819, 512), Color32(kGreen));
  EXPECT_TRUE(own.pixels == ahead.pixels);
}

TEST_F(Drawing, APicturesSmallerLevelsMadeWhileItIsReadAreTheDevicesOwn) {
  const test::TemporaryFolder folder;
  // Sides that halve evenly all the way, and ones whose odd levels the device makes; the largest
  // drawn into the room made for it while it was read.
  for (const auto& [size, ahead] : {std::pair(Vec2Int(64, 32), false),
                                    {Vec2Int(256, 144), false},
                                    {Vec2Int(2, 1), false},
                                    {Vec2Int(20, 6), false},
                                    {Vec2Int(1030, 1020), true}}) {
    SCOPED_TRACE(fmt::format("{} by {}{}", size.x, size.y, ahead ? ", in room made ahead" : ""));
    Image picture(size.x, size.y);
    uint32_t noise = 1;
    for (Color32& pixel : picture.pixels) {
      // The order of these four calls is left open by C++, which does not matter here, as both
      // textures get the one finished picture.
      const auto next = [&] {
        return static_cast<uint8_t>((noise = noise * 1664525 + 1013904223) >> 24);
      };
      pixel = Color32(next(), next(), next(), next());
    }
    picture.SavePng(folder.Path() / "sail.png");
    // The full chain down to 1 by 1: 64 needs 7 levels, 20 needs 5 and 1030 needs 11. At 4 bytes a
    // pixel, 1030 by 1020 is a little over 4 MB, enough for room to be made ahead.
    const int levels = std::bit_width(static_cast<unsigned>(std::max(size.x, size.y)));
    const Ref<PixelTexture> made = PixelTexture::Create(picture);
    made->mipLevels = levels;
    const Ref<PixelTexture> read = CreateAsset<PixelTexture>();
    read->mipLevels = levels;
    read->SetFile(folder.Path() / "sail.png", size.x, size.y);
    if (ahead) AwaitHelper();
    const std::vector<Image> expected = DeviceLevels(*made), got = DeviceLevels(*read);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t level = 0; level < got.size(); ++level)
      EXPECT_TRUE(got[level] == expected[level]) << "level " << level;
  }
}

TEST_F(Drawing, HalfFloatTargetsKeepValuesAboveOne) {
  const auto half = RenderTexture::Create(4, 8, DepthBuffer::None, TextureFormat::RgbaHalf);
  const auto bytes = RenderTexture::Create(1, 1);
  Graphics::Blit({}, half, Paint("", "vec4(4.0)"));
  // One texel of 8 in height is 0.125, so 4.0 comes out as 0.5, about 128 as a byte. A target that
  // cut values off at 1 would give about 32.
  Graphics::Blit(half, bytes,
                 Paint("property texture _MainTex", "texture(_MainTex, uv) * _MainTex_TexelSize.y",
                       "uniform vec4 _MainTex_TexelSize;"));
  EXPECT_NEAR(bytes->Read().At(0, 0).r, 128, 1);
}

TEST_F(Drawing, ACommandBufferKeepsThePropertiesItRecorded) {
  const auto target = RenderTexture::Create(4, 1, DepthBuffer::WithStencil);
  const Ref<Material> material = Paint("property color _Color\n colorMask none if _OFF", "_Color");
  CommandBuffer buffer;
  buffer.SetTarget(target);
  // The view runs from -0.5 to 3.5, so squares centred on 0, 1 and 2 fill one pixel each.
  buffer.SetProjection(Ortho(-0.5f, 3.5f, -0.5f, 0.5f, -10, 10));
  buffer.ClearTarget(kWhite);
  PropertySet properties;
  // One property set is changed for each drawing while nothing is drawn before Execute, so
  // DrawMesh must record a copy; by reference the red and green squares would come out blue. x is
  // raised inside the DrawMesh call, after SetKeyword has used it, so _OFF is on for the blue
  // square alone and its pixel stays white.
  for (int x = 0; const Color color : {kRed, kGreen, kBlue}) {
    properties.SetColor(kColorId, color);
    buffer.SetKeyword("_OFF", x == 2);
    buffer.DrawMesh(SquareMesh(), TranslationMatrix({x++, 0, 0}), material, properties);
  }
  buffer.Execute();
  EXPECT_EQ(target->Read().pixels, (std::vector<Color32>{kRed, kGreen, kWhite, kWhite}));
  EXPECT_TRUE(GlobalKeywords().Has("_OFF"));
}

TEST_F(Drawing, ACommandBuffersReadsMoveWithWhatItsDrawingReadsAndNothingElse) {
  const auto target = RenderTexture::Create(2, 2, DepthBuffer::WithStencil);
  const auto picture = PixelTexture::Create(1, 1, kWhite);
  const auto drawn = RenderTexture::Create(1, 1);
  const Ref<Mesh> mesh = SquareMesh();
  const Ref<Material> still = Paint(
      "property color _Color\n property texture _MainTex\n property texture _Drawn\n"
      "colorMask none if _OFF",
      "_Color * texture(_MainTex, uv) * texture(_Drawn, uv) * _Glow", "uniform vec4 _Glow;");
  still->SetTexture("_MainTex", picture);
  still->SetTexture("_Drawn", drawn);
  const Ref<Material> timed = Paint("", "vec4(fract(_Time))");
  PropertySet properties;
  // Records the same drawing afresh and asks for its reads without running it. The properties are
  // captured by reference, so changes made between two calls take part.
  const auto reads = [&](const Ref<Material>& material) {
    CommandBuffer buffer;
    buffer.SetTarget(target);
    buffer.SetProjection(Ortho(-1, 1, -1, 1, -10, 10));
    buffer.ClearTarget(kClear);
    buffer.DrawMesh(mesh, kIdentity, material, properties);
    return buffer.Reads();
  };
  const DrawReads first = reads(still);
  EXPECT_EQ(reads(still), first);
  // What the shader does not read leaves them as they were.
  still->SetColor("_Unread", kRed);
  properties.SetFloat("_Unread", 2);
  ShaderGlobals().SetFloat("_Unread", 3);
  const DrawReads timedAtFirst = reads(timed);
  RunFrames();
  EXPECT_EQ(reads(still), first) << "the shader does not read the time";
  EXPECT_NE(reads(timed), timedAtFirst);

  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"the material's colour", [&] { still->SetColor(kColorId, kRed); }},
      {"the drawing's own colour", [&] { properties.SetColor(kColorId, kGreen); }},
      {"a global that it reads", [&] { ShaderGlobals().SetVector("_Glow", Vec4(2)); }},
      {"a picture's pixel", [&] { picture->SetPixel(0, 0, kBlue); }},
      {"a picture's filter", [&] { picture->filter = TextureFilter::Point; }},
      {"a texture drawn into", [&] { Graphics::Clear({.target = drawn}, kRed); }},
      {"the mesh",
       [&] { mesh->Edit().Append(Sprite::Create({}, {0, 0, 1, 1}, {}, 1)->GetGeometry()); }},
      {"the material's keywords", [&] { still->SetKeyword("_OFF"); }},
  };
  // The changes add up, so each result is compared with the one just before it. Compared with the
  // first, a change that went unnoticed would be masked by the earlier ones.
  DrawReads before = first;
  for (const auto& [what, change] : changes) {
    change();
    const DrawReads after = reads(still);
    EXPECT_NE(after, before) << what;
    before = after;
  }
  // Drawing it changes none of what it reads.
  CommandBuffer buffer;
  buffer.SetTarget(target);
  buffer.DrawMesh(mesh, kIdentity, still, properties);
  const DrawReads unrun = buffer.Reads();
  buffer.Execute();
  EXPECT_EQ(buffer.Reads(), unrun);
  // Two readings of the same buffer differ here, so a comparison cannot take a drawing with a
  // keyword switch for unchanged.
  buffer.SetKeyword("_ANY", false);
  EXPECT_NE(buffer.Reads(), buffer.Reads()) << "a keyword's switch is not worked out";
}

// Turns the camera's picture into its negative, then draws a red line across it. The line comes
// after the inversion: drawn before, it would be read as 00FFFF and not FF0000. The line batch is
// drawn for Camera::Current(), which has to be set while OnPostRender runs.
struct Inverter : Component, IImageEffect, IPostRender {
  void OnRenderImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) override {
    Graphics::Blit(source, destination,
                   Paint("property texture _MainTex", "1.0 - texture(_MainTex, uv)"));
  }
  void OnPostRender() override {
    LineBatch lines;
    lines.Add({-1, -0.735f, 0}, {1, -0.735f, 0}, kRed);
    lines.Draw(*Camera::Current());
  }
};

TEST_F(Drawing, ACameraCanReplaceShadersFilterItsPictureAndAddLines) {
  const auto camera = AddCamera();
  AddSquare(kRed);
  camera->replacementShader = Paint("", "tint.gbra")->shader;
  camera->AddComponent<Inverter>();
  // Red through tint.gbra is blue, whose negative is yellow; the black background turns white.
  EXPECT_EQ(ScreenAt(), "FFFF00");
  EXPECT_EQ(ScreenAt(0, 0.75f), "FFFFFF");
  EXPECT_EQ(ScreenAt(0, -0.735f), "FF0000");
}

TEST_F(Drawing, ABrokenShaderIsReportedOnceWithItsLineAndTheRestIsDrawn) {
  AddCamera();
  AddSquare(kGreen);
  AddSquare(kRed)->SetMaterial(Paint("", "nonsense"));
  EXPECT_EQ(ScreenAt(), "00FF00");
  EXPECT_EQ(ScreenAt(), "00FF00");
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("shader:9")));
  // CompileVariants also tries keywords that are not switched on, and so finds a fault that
  // drawing would not meet until _RARE was set.
  EXPECT_THAT(Paint("", "tint", "#ifdef _RARE\n nonsense\n #endif")->shader->CompileVariants(),
              ElementsAre(HasSubstr("_RARE")));
}

TEST_F(Drawing, ContentGivesBakedSpritesAndMaterials) {
  AddContent("data", R"(
      {name: Tinted, class: Material, shader: sprite, properties: {_Color: "#00FFFF"}})");
  AddCamera();
  const auto dot = AddSquare(kWhite);
  dot->sprite = Assets::Get<Sprite>("effects/dots/hard");
  dot->SetMaterial(Assets::Get<Material>("Tinted"));
  EXPECT_EQ(ScreenAt(0.4f, 0), "00FFFF");
  // This place is within the square's 0.5 on each axis but about 0.59 from the centre, outside a
  // round dot.
  EXPECT_EQ(ScreenAt(0.42f, 0.42f), "000000");

  Screen::ReportSize({0, 0}, false);
  EXPECT_EQ(ScreenAt(), "00FFFF") << "a window of no size keeps its last one";
}

}  // namespace
}  // namespace engine
