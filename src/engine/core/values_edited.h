#pragma once

namespace engine {

/// A component that tidies itself after a developer has changed its values by hand, as a
/// designer's tool does after each edit. The game never edits values so: only developer tools
/// call it.
struct IValuesEdited {
  virtual ~IValuesEdited() = default;
  virtual void OnValuesEdited() = 0;
};

}  // namespace engine
