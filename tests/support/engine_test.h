#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace test {

/// Gives each test an empty world on a virtual clock, with the project's content mounted. The test
/// fails on any error that the game logs and that it does not take with `TakeErrors`.
class EngineTest : public testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 30.0f;

  EngineTest();
  ~EngineTest() override;

  static void RunFrames(int count = 1, float seconds = kFrame);
  static void RunFor(float seconds);

  /// A `T` on a new active object.
  template <class T>
  static engine::Ref<T> Make(engine::Ref<engine::Transform> parent = {}) {
    return engine::SceneObject::Create(engine::ClassOf<T>().name, parent)
        ->template AddComponent<T>();
  }

  /// An active object made from YAML, written as a template is.
  engine::Ref<engine::SceneObject> Spawn(const std::string& yaml);

  /// Adds documents to "templates", "data", "scenes" or "animation" for this test only.
  void AddContent(std::string_view folder, const std::string& yaml);
  /// Has the project's content mounted anew after this test, for one that mounts other folders.
  void RemountAfterwards() { contentChanged = true; }

  std::vector<std::string> TakeErrors() { return Take(engine::LogLevel::Error); }
  /// The faults that name a file: a folder of a few test files also lacks everything that the
  /// game needs by name, which the checker reports besides.
  static std::vector<std::string> FaultsOfFiles(std::vector<std::string> errors) {
    std::erase_if(errors, [](const std::string& error) {
      return error.find("the game cannot do without it") != std::string::npos;
    });
    return errors;
  }
  std::vector<std::string> TakeWarnings() { return Take(engine::LogLevel::Warning); }
  std::vector<std::string> TakeInfos() { return Take(engine::LogLevel::Info); }

 private:
  std::vector<std::string> Take(engine::LogLevel level);

  std::mutex logMutex;
  std::map<engine::LogLevel, std::vector<std::string>> logged;
  engine::Log::Sink outerSink;
  bool contentChanged = false;
};

}  // namespace test
