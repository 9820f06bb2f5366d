#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/core/component.h"

namespace engine {

/// Keeps the `Text` on its object showing a term, in the current language and with its parameters
/// filled in. While it is disabled, or has no term, it leaves the text alone. Content may write
/// just the term.
class Localize : public Component {
 public:
  REFLECT(Localize, Component);

  const std::string& Term() const { return term; }
  void SetTerm(std::string value);

  /// What "{[NAME]}" in the text becomes.
  void SetParameter(const std::string& name, std::string value);
  /// The same, but a value that is a term is translated first.
  void SetLocalizedParameter(const std::string& name, std::string value);

  /// Translates again, for when a global parameter has changed.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;

  /// Each time it has given its text a translation.
  Event<> onLocalized;

 private:
  std::optional<std::string> ParameterValue(const std::string& name) const;

  std::string term;
  std::map<std::string, std::string> parameters;
  std::map<std::string, std::string> localizedParameters;
};

}  // namespace engine
