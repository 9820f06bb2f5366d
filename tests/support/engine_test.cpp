/*
 * Surrounds each test with a log sink, a virtual clock and a fixed random seed. Messages gather by
 * level until a test takes them, and errors still there at the end become test failures.
 */
#include "support/engine_test.h"

#include "engine/content/content.h"
#include "engine/content/internal/catalog.h"
#include "engine/core/time.h"
#include "engine/math/random.h"

namespace test {

using namespace engine;

EngineTest::EngineTest() {
  outerSink = Log::SetSink([this](LogLevel level, std::string_view message) {
    // The lock lets messages be logged from several threads, and while `Take` empties a list.
    const std::scoped_lock lock(logMutex);
    logged[level].emplace_back(message);
  });
  Content::EnsureMounted();
  Clock::UseVirtual();
  Random::Seed(0);
}

EngineTest::~EngineTest() {
  // The world goes while the sink is still in place, so errors logged as it is torn down count
  // too.
  World::Reset();
  if (contentChanged) Content::MountDefault();
  Log::SetSink(outerSink);
  for (const std::string& error : TakeErrors()) ADD_FAILURE() << "The game logged: " << error;
}

void EngineTest::RunFrames(int count, float seconds) {
  for (int i = 0; i < count; ++i) World::RunFrame(seconds);
}

// Rounds to whole frames: 1 second runs 30, and 0.01 seconds runs none.
void EngineTest::RunFor(float seconds) { RunFrames(RoundToInt(seconds / kFrame)); }

Ref<SceneObject> EngineTest::Spawn(const std::string& yaml) {
  // Just the first item of the parsed YAML is used; `at` throws if there is none.
  Catalog::Entry entry{Node::Parse(yaml, "test").at(0)};
  const Node* name = entry.document.Find("name");
  const Ref<SceneObject> object =
      Catalog::Get().LoadTemplate(name ? name->Text() : "Object", entry);
  Scene::Lasting()->Adopt(object);
  return object;
}

void EngineTest::AddContent(std::string_view folder, const std::string& yaml) {
  RemountAfterwards();
  Content::AddText(folder, yaml);
}

std::vector<std::string> EngineTest::Take(LogLevel level) {
  const std::scoped_lock lock(logMutex);
  return std::exchange(logged[level], {});
}

}  // namespace test
