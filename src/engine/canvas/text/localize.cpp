/*
 * Translates a term, fills in its parameters and hands the result to the Text on the same object.
 * Setters and language changes all end in Refresh, which does nothing while the component is
 * disabled; enabling it refreshes again, so values set meanwhile are not lost.
 */
#include "engine/canvas/text/localize.h"

#include "engine/canvas/text/text.h"
#include "engine/content/value_reader.h"
#include "engine/core/type_of.h"
#include "engine/text/localization.h"

namespace engine {

DECLARE(Localize) {
  FIELDS(term, parameters, localizedParameters, onLocalized);
  OPERATIONS(SetTerm, Refresh);
  declare.ReadWith([](Self& self, const Node& node, ValueReader& reader) {
    // A bare scalar is the term itself; anything else is read field by field.
    node.IsScalar() ? reader.Read(node, self.term) : reader.ReadFields(node, self);
  });
}

void Localize::SetTerm(std::string value) {
  term = std::move(value);
  Refresh();
}

void Localize::SetParameter(const std::string& name, std::string value) {
  localizedParameters.erase(name);
  parameters[name] = std::move(value);
  Refresh();
}

void Localize::SetLocalizedParameter(const std::string& name, std::string value) {
  // Without this, an older plain value of the same name would keep winning in ParameterValue.
  parameters.erase(name);
  localizedParameters[name] = std::move(value);
  Refresh();
}

void Localize::Refresh() {
  if (!IsEnabled() || term.empty()) return;
  const Ref<Text> text = GetComponent<Text>();
  if (!text) Fail("The Localize on {} needs a Text", sceneObject->Path());
  text->SetText(Localization::ApplyParameters(Localization::Translate(term),
                                              {this, &Localize::ParameterValue}));
  onLocalized();
}

void Localize::OnEnable() {
  Localization::OnLanguageChanged().Add(this, &Localize::Refresh);
  Refresh();
}

void Localize::OnDisable() { Localization::OnLanguageChanged().RemoveAllOf(this); }

std::optional<std::string> Localize::ParameterValue(const std::string& name) const {
  if (const auto plain = parameters.find(name); plain != parameters.end()) return plain->second;
  const auto localized = localizedParameters.find(name);
  if (localized == localizedParameters.end()) return std::nullopt;
  const std::string& value = localized->second;
  // A value that is no term, such as a player's name, is used as it stands.
  return Localization::HasTerm(value) ? Localization::Translate(value) : value;
}

template const Type& TypeOf<Ref<Localize>>();

}  // namespace engine
