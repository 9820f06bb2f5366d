/*
 * Serves texts in both directions. The source added in OnCreate answers for parameters by name
 * while the game's texts are filled in, and the TextLocalise handler translates a key for the
 * platform layer. They share platformLocParams, which holds values only while such a request runs.
 */
#include "game/platform/glue/loc_platform_param.h"

#include "engine/content/content.h"
#include "engine/text/localization.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/platform/glue/requests.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "SYSTEM/INPUT/DEFAULT/CONTROLLER"}};
}  // namespace

namespace skerwind {
namespace {

constexpr std::string_view kNumberedPrefix = "PARAM_";

std::optional<size_t> NumberOfParameter(std::string_view name) {
  // Exactly one digit may follow the prefix: PARAM_3 gives 3, while PARAM_12 is one character too
  // long and counts as an unknown name.
  if (name.size() != kNumberedPrefix.size() + 1 || !name.starts_with(kNumberedPrefix)) return {};
  if (name.back() < '0' || name.back() > '9') return {};
  return name.back() - '0';
}

}  // namespace

void LocPlatformParam::OnCreate() {
  Requests::TextLocalise.Add({this, &LocPlatformParam::Requests_TextLocalise});
  const auto source = [this](const std::string& name) {
    // A numbered parameter that was not given shows nothing, where an unknown one shows its name.
    const std::optional<std::string> value = GetParameterValue(name);
    return NumberOfParameter(name) ? value.value_or("") : value;
  };
  Localization::AddParameterSource({this, source});
}

void LocPlatformParam::OnDestroy() {
  Requests::TextLocalise.Remove({this, &LocPlatformParam::Requests_TextLocalise});
}

std::optional<std::string> LocPlatformParam::GetParameterValue(const std::string& name) const {
  if (name == "MAIN_USER_NAME") {
    const BasePlatformManager* manager = BasePlatformManager::Instance();
    return manager ? std::optional(manager->GetUserName()) : std::nullopt;
  }
  if (name == "CONTROLLER_TYPE") return Localization::Translate("SYSTEM/INPUT/DEFAULT/CONTROLLER");
  const std::optional<size_t> number = NumberOfParameter(name);
  if (!number || *number >= platformLocParams.size()) return std::nullopt;
  return platformLocParams[*number];
}

std::optional<std::string> LocPlatformParam::Requests_TextLocalise(
    const std::string& key, const std::vector<std::string>& parameters) {
  // An empty answer replaces the key that GetTextLocalise offers as fallback, so its caller can
  // tell that the term is missing.
  if (!Localization::HasTerm(key)) return std::nullopt;
  // The source is given only a name, so the values wait in the member. With two values PARAM_1
  // gives the second and PARAM_2 an empty text. Clearing them afterwards keeps them out of later
  // texts.
  platformLocParams = parameters;
  const std::string text = Localization::ApplyParameters(Localization::Translate(key));
  platformLocParams.clear();
  return text.empty() ? std::nullopt : std::optional(text);
}

}  // namespace skerwind
