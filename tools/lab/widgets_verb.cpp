#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/canvas/canvas.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/content/assets.h"
#include "engine/content/content.h"
#include "engine/core/clone.h"
#include "engine/core/lifetime.h"
#include "engine/core/world.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/image.h"
#include "engine/gfx/screen.h"
#include "engine/host/window/virtual_pad.h"
#include "engine/host/window/window.h"
#include "engine/input/input.h"
#include "engine/math/hash.h"
#include "engine/math/random.h"
#include "game/input/menus/ui_manager.h"
#include "game/input/menus/ui_menu.h"
#include "game/uikit/widgets/prerendered_ui_element.h"
#include "lab/game_session.h"
#include "lab/json_line.h"
#include "lab/verb.h"
#include "lab/widget_gallery.h"

namespace lab {

using namespace engine;

namespace {

/// A resting control rebuilds nothing; this many idle frames show it.
constexpr int kRestFrames = 60;
/// Long enough for every easing of the kit to arrive.
constexpr float kSettleSeconds = 2;
constexpr Vec2Int kLargeShotSize{2560, 1440};
/// The slate that the pieces are shown on.
constexpr Color kBackdrop(0x3B / 255.0f, 0x41 / 255.0f, 0x45 / 255.0f);

std::vector<GalleryPiece>& Pieces() {
  static std::vector<GalleryPiece> pieces;
  return pieces;
}

void (*atlasMaker)(GalleryPage&, const std::filesystem::path&) = nullptr;

struct WidgetsOptions {
  HostOptions host;
  std::filesystem::path shots;
  std::filesystem::path atlas;
  bool window = false;
  std::string page;                   ///< The page a window opens on.
  std::vector<PadElement> padScript;  ///< Pressed in turn by a virtual pad in the window.
};

WidgetsOptions ParseWidgets(std::span<const std::string> arguments) {
  std::vector<std::string> rest(arguments.begin(), arguments.end());
  WidgetsOptions options;
  options.host = TakeHostOptions(rest);
  OptionReader reader(rest);
  while (reader.Next()) {
    if (reader.argument() == "--shots") {
      options.shots = reader.value();
    } else if (reader.argument() == "--atlas") {
      options.atlas = reader.value();
      if (options.atlas.extension() != ".png") throw UsageError("the atlas is a .png file");
    } else if (reader.argument() == "--window") {
      options.window = true;
    } else if (reader.argument() == "--page") {
      options.page = reader.value();
    } else if (reader.argument() == "--pad") {
      std::string_view list = reader.value();
      while (!list.empty()) {
        const size_t comma = std::min(list.find(','), list.size());
        const std::string_view name = list.substr(0, comma);
        list.remove_prefix(std::min(comma + 1, list.size()));
        const std::optional<PadElement> element = PadElementFromName(name);
        if (!element) throw UsageError(fmt::format("no pad button is called '{}'", name));
        options.padScript.push_back(*element);
      }
    } else {
      reader.Unknown();
    }
  }
  if (!options.atlas.empty() && !atlasMaker) throw UsageError("the gallery has no atlas to make");
  if ((!options.padScript.empty() || !options.page.empty()) && !options.window)
    throw UsageError("--pad and --page need --window");
  return options;
}

/// The graphics that a page draws, in the order they are drawn.
std::vector<Ref<Graphic>> DrawnGraphics(const Ref<RectTransform>& page) {
  std::vector<Ref<Graphic>> drawn;
  for (const Ref<Graphic>& graphic : page->GetComponentsInChildren<Graphic>()) {
    if (graphic->IsEnabled()) drawn.push_back(graphic);
  }
  return drawn;
}

std::uint64_t Digest(const Geometry& geometry) {
  std::uint64_t digest = Hash(geometry.VertexCount());
  for (const Vec3& position : geometry.positions) digest = HashCombine(digest, Hash(position));
  for (const Vec3& normal : geometry.normals) digest = HashCombine(digest, Hash(normal));
  for (const Vec4& tangent : geometry.tangents) digest = HashCombine(digest, Hash(tangent));
  for (const Color32& color : geometry.colors) {
    digest = HashCombine(digest, Hash(Vec4(color.r, color.g, color.b, color.a)));
  }
  for (const std::vector<Vec2>& set : geometry.uvs) {
    for (const Vec2& uv : set) digest = HashCombine(digest, Hash(uv));
  }
  for (const int index : geometry.indices) digest = HashCombine(digest, Hash(index));
  return digest;
}

/// Lets the page come to rest, then prints what it costs to draw and whether it stays still.
void Measure(GalleryPage& page) {
  page.Wait(kSettleSeconds);
  const int rebuildsBefore = Canvas::RebuildCount();
  for (int frame = 0; frame < kRestFrames; ++frame) page.session.Step();
  const int rebuildsAtRest = Canvas::RebuildCount() - rebuildsBefore;

  Graphics::CaptureScreen();
  const int drawCalls = Graphics::Counts().drawCalls;
  int vertices = 0, triangles = 0;
  std::uint64_t digest = 0;
  for (const Ref<Graphic>& graphic : DrawnGraphics(page.Root())) {
    const Geometry& geometry = graphic->GetGeometry();
    vertices += geometry.VertexCount();
    triangles += static_cast<int>(geometry.indices.size() / 3);
    digest = HashCombine(digest, Digest(geometry));
  }
  JsonLine()
      .Add("piece", page.Piece())
      .Add("vertices", vertices)
      .Add("triangles", triangles)
      .Add("drawCalls", drawCalls)
      .Add("rebuildsAtRest", rebuildsAtRest)
      .Add("digest", fmt::format("{:016x}", digest))
      .Print();
}

Ref<RectTransform> MakePageRoot(const Ref<SceneObject>& menuSystem, std::string_view piece) {
  const Ref<Transform> canvas = menuSystem->transform->Find("MenuCanvas");
  if (!canvas) Fail("the menu system has no canvas");
  const Ref<RectTransform> root =
      SceneObject::Create(fmt::format("Gallery {}", piece), canvas)->AddComponent<RectTransform>();
  root->SetAnchors({0, 0}, {1, 1});
  root->SetOffsets({0, 0}, {0, 0});
  return root;
}

/// Frames that a virtual pad holds each button of its script, and lets it go before the next.
constexpr int kPadHoldFrames = 6;
constexpr int kPadGapFrames = 18;

/// Plugs a virtual pad into the window and presses its script in turn, through the window's own
/// input path, while the page shows. Prints what the game heard, and saves DIR/window-pad.png.
int PlayPadScript(GameSession& session, Window& window, const WidgetsOptions& options) {
  VirtualPad pad;
  int heard = 0;
  std::string name;
  const auto frame = [&] {
    window.RunFrame();
    for (const Controller& controller : Input::Pads()) {
      name = controller.name;
      for (int element = 0; element < kPadElementCount; ++element) {
        if (element >= static_cast<int>(PadElement::South) && controller.WentDown(element)) ++heard;
      }
    }
  };
  // The device first comes in as plugged in, a frame or two later.
  for (int i = 0; i < kPadGapFrames; ++i) frame();
  for (const PadElement button : options.padScript) {
    pad.SetButton(button, true);
    for (int i = 0; i < kPadHoldFrames; ++i) frame();
    pad.SetButton(button, false);
    for (int i = 0; i < kPadGapFrames; ++i) frame();
  }
  if (!options.shots.empty()) Graphics::CaptureScreen().SavePng(options.shots / "window-pad.png");
  const int pressed = static_cast<int>(options.padScript.size());
  JsonLine().Add("pad", name).Add("pressed", pressed).Add("heard", heard).Print();
  const int finished = session.Finish();
  return heard == pressed ? finished : 1;
}

/// A page of the window's deck, and the menus that it opened as it was built: they have the
/// keys and the pad while the page shows.
struct WindowPage {
  Ref<RectTransform> root;
  std::vector<Ref<skerwind::UIMenu>> menus;
};

/// The menus that a page's build left open, taken off the stack until the page shows.
std::vector<Ref<skerwind::UIMenu>> TakeOpenedMenus(size_t stackBefore) {
  std::vector<Ref<skerwind::UIMenu>> opened;
  const Ref<skerwind::UIManager> manager = skerwind::UIManager::Instance();
  if (!manager) return opened;
  const std::vector<Ref<skerwind::UIMenu>>& stack = manager->MenuStack();
  opened.assign(stack.begin() + static_cast<std::ptrdiff_t>(std::min(stackBefore, stack.size())),
                stack.end());
  for (auto menu = opened.rbegin(); menu != opened.rend(); ++menu) (*menu)->CloseMenu();
  return opened;
}

size_t MenuStackSize() {
  const Ref<skerwind::UIManager> manager = skerwind::UIManager::Instance();
  return manager ? manager->MenuStack().size() : 0;
}

/// In a window the pages stand side by side as a deck: F2 and F1 turn them, and the
/// person at the window plays them. With shots, F12 saves the window as it stands.
int RunInWindow(GameSession& session, Window& window, std::vector<WindowPage> pages,
                const WidgetsOptions& options) {
  size_t shown = pages.size();
  int saved = 0;
  const auto show = [&](size_t page) {
    if (shown < pages.size()) {
      for (auto menu = pages[shown].menus.rbegin(); menu != pages[shown].menus.rend(); ++menu)
        if (*menu && (*menu)->IsOpen()) (*menu)->CloseMenu();
    }
    for (size_t i = 0; i < pages.size(); ++i) pages[i].root->sceneObject->SetActive(i == page);
    for (const Ref<skerwind::UIMenu>& menu : pages[page].menus)
      if (menu && !menu->IsOpen()) menu->OpenMenu();
    shown = page;
  };
  size_t first = 0;
  for (size_t i = 0; i < pages.size(); ++i) {
    if (pages[i].root->sceneObject->Name() == fmt::format("Gallery {}", options.page)) first = i;
  }
  if (!options.page.empty() && pages[first].root->sceneObject->Name() != "Gallery " + options.page)
    throw UsageError(fmt::format("the gallery has no page '{}'", options.page));
  show(first);
  if (!options.padScript.empty()) return PlayPadScript(session, window, options);
  while (!World::IsQuitRequested()) {
    window.RunFrame();
    // Not the page keys: menus tab with them.
    if (Input::KeyDown(KeyCode::F2)) show((shown + 1) % pages.size());
    if (Input::KeyDown(KeyCode::F1)) show((shown + pages.size() - 1) % pages.size());
    if (Input::KeyDown(KeyCode::F12) && !options.shots.empty()) {
      Graphics::CaptureScreen().SavePng(options.shots / fmt::format("window-{}.png", ++saved));
    }
  }
  return session.Finish();
}

int Widgets(std::span<const std::string> arguments) {
  const WidgetsOptions options = ParseWidgets(arguments);
  if (Pieces().empty()) throw UsageError("the gallery has no pieces");
  if (!options.shots.empty()) std::filesystem::create_directories(options.shots);
  GameSession session(options.host,
                      options.window ? GameSession::Drawing::Off : GameSession::Drawing::On);
  // The window is the graphics device, so it comes before anything is made.
  std::optional<Window> window;
  if (options.window) window.emplace("Skerwind widgets");
  Content::EnsureMounted();
  Player player(session);
  const Ref<SceneObject> menuSystem = Instantiate(Assets::FindTemplate("MenuSystem"));
  // It sees nothing, and only clears the screen to the backdrop.
  const Ref<Camera> backdrop = SceneObject::Create("Backdrop")->AddComponent<Camera>();
  backdrop->cullingMask = LayerMask{0};
  backdrop->backgroundColor = kBackdrop;
  session.Step();

  std::vector<WindowPage> pages;
  for (const GalleryPiece& piece : Pieces()) {
    GalleryPage page(std::string(piece.name), MakePageRoot(menuSystem, piece.name), session, player,
                     options.shots);
    // Each piece draws from its own seed, so that its digest does not hang on the pieces before.
    Random::Seed(HashCode(piece.name));
    const size_t menusBefore = MenuStackSize();
    piece.build(page);
    if (options.window) {
      pages.push_back({page.Root(), TakeOpenedMenus(menusBefore)});
      page.Root()->sceneObject->SetActive(false);
      continue;
    }
    session.Step();
    if (piece.play) piece.play(page);
    Measure(page);
    DestroyNow(page.Root()->sceneObject);
  }
  if (!options.atlas.empty()) {
    GalleryPage page("atlas", MakePageRoot(menuSystem, "atlas"), session, player, options.shots);
    atlasMaker(page, options.atlas);
    DestroyNow(page.Root()->sceneObject);
  }
  if (options.window) return RunInWindow(session, *window, std::move(pages), options);
  return session.Finish();
}

const RegisterVerb kVerb(
    {"widgets",
     "[--device desktop|phone|tablet] [--shots DIR] [--atlas FILE.png] [--window [--page NAME] "
     "[--pad BUTTONS]]",
     "Shows each piece of the interface kit on a page of its own, with real content, and plays it "
     "through the player's input: hover, press, click, keys and pad. Prints one line for each "
     "piece with its vertices, triangles, draw calls, the meshes it rebuilds over 60 idle frames "
     "and a digest, and a line for each check that a piece makes, failing when one does not "
     "hold. With --shots it saves what it shows at 1280x720 and 2560x1440 into DIR; with "
     "--atlas it lays the kit's icons out and saves the atlas made of them; with --window it "
     "opens a real window whose pages F2 and F1 turn, and F12 saves into DIR; --page opens it on "
     "the page NAME, and --pad plugs in a virtual pad that presses BUTTONS (South,Down,... "
     "separated by commas) in turn, prints how many presses the game heard, saves "
     "DIR/window-pad.png and closes.",
     Widgets});

}  // namespace

GalleryPage::GalleryPage(std::string piece, Ref<RectTransform> root, GameSession& session,
                         Player& player, std::filesystem::path shots)
    : session(session),
      player(player),
      piece(std::move(piece)),
      root(std::move(root)),
      shots(std::move(shots)) {}

Ref<SceneObject> GalleryPage::Add(std::string_view templateName, Vec2 offset) {
  const Ref<SceneObject> original = Assets::FindTemplate(templateName);
  if (!original) Fail("content has no template {}", templateName);
  const Ref<SceneObject> copy = Instantiate(original, root->transform);
  if (const Ref<RectTransform> rect = copy->GetComponent<RectTransform>()) {
    rect->SetAnchoredPosition(rect->AnchoredPosition() + offset);
  }
  return copy;
}

void GalleryPage::Wait(float seconds) { session.Wait(seconds); }

void GalleryPage::Hover(Vec2 point) {
  player.Move(point);
  Wait(0.5f);
  Shot("hover");
}

void GalleryPage::Press(Vec2 point, float seconds) {
  player.Press(point);
  Wait(seconds);
  Shot("pressed");
  player.Release();
}

Ref<SceneObject> GalleryPage::Find(std::string_view path) const {
  const Ref<Transform> found = root->transform->Find(path);
  if (!found) Fail("the {} page has nothing at {}", piece, path);
  return found->sceneObject;
}

Vec2 GalleryPage::PointOf(const Ref<SceneObject>& element) const {
  Canvas::UpdateAll();
  const Ref<RectTransform> rect = element->GetComponent<RectTransform>();
  if (!rect) Fail("{} is no element of the interface", element->Name());
  const Vec2 centre = rect->BoundsIn(nullptr).Center();
  return {centre.x, static_cast<float>(Screen::Height()) - 1 - centre.y};
}

Vec2 GalleryPage::PointOf(std::string_view path) const { return PointOf(Find(path)); }

namespace {

/// A prerendered element keeps the picture of the size that it was first drawn at; shown at
/// another size, it is drawn again, as enabling it there would.
void RedrawPrerendered(const Ref<RectTransform>& root, GameSession& session) {
  const std::vector<Ref<skerwind::PrerenderedUIElement>> elements =
      root->GetComponentsInChildren<skerwind::PrerenderedUIElement>();
  if (elements.empty()) return;
  for (const Ref<skerwind::PrerenderedUIElement>& element : elements) {
    element->SetEnabled(false);
    element->SetEnabled(true);
  }
  session.Step();
}

}  // namespace

void GalleryPage::Shot(std::string_view name) {
  if (shots.empty()) return;
  Graphics::CaptureScreen().SavePng(shots / fmt::format("{}-{}.png", piece, name));
  const Vec2Int size = Screen::Size();
  Screen::ReportSize(kLargeShotSize, false);
  Canvas::UpdateAll();
  RedrawPrerendered(root, session);
  Graphics::CaptureScreen().SavePng(shots / fmt::format("{}-{}-1440.png", piece, name));
  Screen::ReportSize(size, false);
  Canvas::UpdateAll();
  RedrawPrerendered(root, session);
}

RegisterGalleryPiece::RegisterGalleryPiece(const GalleryPiece& piece) {
  std::vector<GalleryPiece>& pieces = Pieces();
  pieces.insert(std::ranges::upper_bound(pieces, piece.name, {}, &GalleryPiece::name), piece);
}

RegisterGalleryAtlas::RegisterGalleryAtlas(void (*make)(GalleryPage&,
                                                        const std::filesystem::path&)) {
  atlasMaker = make;
}

}  // namespace lab
