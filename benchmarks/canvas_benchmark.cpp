/*
 * Times frames of a menu in two cases, with nothing changing and with one label given new text
 * before each frame. The menu grows from a template by copying its first row, and one frame runs
 * untimed before the loop. Canvas::RebuildCount() is read before and after the loop, so the report
 * shows rebuilds beside the time.
 */
#include <benchmark/benchmark.h>

#include "engine/canvas/canvas.h"
#include "engine/canvas/text/text.h"
#include "engine/content/assets.h"
#include "engine/content/content.h"
#include "engine/core/clone.h"
#include "engine/core/world.h"
#include "engine/input/input_event.h"

namespace engine {
namespace {

constexpr const char* kMenu = R"(
name: BenchmarkMenu
components: {Canvas: , ColumnLayout: }
children:
  - components: {Image: , RowLayout: {padding: 4}}
    children:
      - components: {Image: , LayoutElement: {width: 20}}
      - components: {Text: {text: A row of the settings}}
      - components: {Text: {text: Its value}}
)";

/// A frame, without the drawing, of 100 rows of four graphics under the mouse.
void MenuFrame(benchmark::State& state, bool textChanges) {
  World::Reset();
  Content::MountDefault();
  Content::AddText("templates", kMenu);
  const Ref<Transform> menu = Instantiate(Assets::Template("BenchmarkMenu"))->transform;
  while (menu->ChildCount() < 100) Instantiate(menu->Child(0), menu);
  const Ref<Text> label = menu->GetComponentInChildren<Text>();
  PostInput(MouseMoveEvent{640, 360});
  World::RunFrame(0.016f);
  // Taken after the first frame, so that the rebuilds of setting up the menu stay out of the
  // counter.
  const int settled = Canvas::RebuildCount();
  for (auto frame : state) {
    if (textChanges) label->SetText(std::to_string(Canvas::RebuildCount()));
    World::RunFrame(0.016f);
  }
  // The difference is divided by the number of iterations: 500 rebuilds over 500 frames report as
  // 1.
  state.counters["rebuilds"] = {double(Canvas::RebuildCount() - settled),
                                benchmark::Counter::kAvgIterations};
  World::Reset();
}
BENCHMARK_CAPTURE(MenuFrame, Unchanged, false);
BENCHMARK_CAPTURE(MenuFrame, OneLabelChanges, true);

}  // namespace
}  // namespace engine
