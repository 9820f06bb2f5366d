/*
 * Writes a control map as a head tag, one `Binding` tag for each binding and a closing tag, and
 * reads that same form back. The reader is no general XML parser: it takes tags off the front of
 * the text one by one, and gives up on the whole map at the first that does not fit.
 */
#include "engine/input/control_map_xml.h"

#include <charconv>

#include "engine/core/enum_names.h"
#include "engine/input/control_scheme.h"

namespace engine {
namespace {

/// Takes the next "<...>" off the front of `xml`. Empty when there is none.
std::string_view TakeTag(std::string_view& xml) {
  const size_t start = xml.find_first_not_of(" \t\r\n");
  const size_t end = xml.find('>');
  // Tested before `start` is used: in blank text both searches fail, and `substr` would throw.
  if (end == xml.npos) return {};
  const std::string_view tag = xml.substr(start, end + 1 - start);
  xml.remove_prefix(end + 1);
  return tag;
}

std::string_view Attribute(std::string_view tag, std::string_view name) {
  // The leading space keeps a name from matching the tail of a longer attribute's name.
  const std::string opening = fmt::format(" {}=\"", name);
  const size_t start = tag.find(opening);
  if (start == tag.npos) return {};
  tag.remove_prefix(start + opening.size());
  return tag.substr(0, tag.find('"'));
}

std::optional<int> NumberAttribute(std::string_view tag, std::string_view name) {
  const std::string_view text = Attribute(tag, name);
  int number = 0;
  const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
  // The number must fill the whole text: "12" passes, while "12a", an empty text and a number too
  // large for an int give nothing.
  return error == std::errc() && end == text.end() ? std::optional(number) : std::nullopt;
}

std::optional<ControlBinding> ReadBinding(ControllerType type, std::string_view tag) {
  const auto element = ElementFromName(type, Attribute(tag, "element"));
  const auto range = ParseEnum<AxisRange>(Attribute(tag, "range"));
  const auto pole = ParseEnum<Pole>(Attribute(tag, "pole"));
  const auto invert = NumberAttribute(tag, "invert");
  const std::string_view action = Attribute(tag, "action");
  if (!tag.starts_with("<Binding ") || action.empty() || !element || !range || !pole || !invert) {
    return std::nullopt;
  }
  // An unknown action is not damage: it comes back as `kNoAction` for the caller to drop. The id
  // of 0 has `ReplaceOrCreate` give out a new one.
  return ControlBinding{
      0, ControlScheme::Current().ActionId(action), *element, *range, *pole, *invert != 0};
}

}  // namespace

std::string ControlMapToXml(const ControlMap& map) {
  std::string xml =
      fmt::format("<ControlMap category=\"{}\" layout=\"{}\">\n", map.categoryId, map.layoutId);
  for (const ControlBinding& binding : map.bindings) {
    // `{:d}` writes the bool as 0 or 1, which `NumberAttribute` can read back.
    xml += fmt::format(
        "  <Binding action=\"{}\" element=\"{}\" range=\"{}\" pole=\"{}\" invert=\"{:d}\"/>\n",
        ControlScheme::Current().actions.at(binding.action).name,
        ElementName(map.controllerType, binding.element), EnumName(binding.range),
        EnumName(binding.pole), binding.invert);
  }
  return xml + "</ControlMap>\n";
}

std::optional<ControlMap> ControlMapFromXml(ControllerType type, std::string_view xml) {
  const std::string_view head = TakeTag(xml);
  const auto category = NumberAttribute(head, "category");
  const auto layout = NumberAttribute(head, "layout");
  if (!head.starts_with("<ControlMap ") || !category || !layout) return std::nullopt;

  // The text does not hold `enabled` or `userAssignable`, so a map read back has their defaults.
  ControlMap map{.controllerType = type, .categoryId = *category, .layoutId = *layout};
  // If the text ends before the closing tag, `TakeTag` gives an empty tag, which `ReadBinding`
  // refuses, so the loop ends there too.
  for (std::string_view tag = TakeTag(xml); tag != "</ControlMap>"; tag = TakeTag(xml)) {
    const std::optional<ControlBinding> binding = ReadBinding(type, tag);
    if (!binding) return std::nullopt;
    if (binding->action != kNoAction) map.ReplaceOrCreate(*binding);
  }
  return map;
}

}  // namespace engine
