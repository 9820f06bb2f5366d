/*
 * Reads and changes the attributes of libxml2 elements, and turns `data-` settings into checked
 * numbers. Number asks Numbers, which finds the text through Setting, climbing the parents, and
 * has ParseNumbers split it. An SvgElement only points at its node and frees nothing, so the
 * parsed document must outlive it, and copies see each other's changes.
 */
#include "svg_element.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <sstream>

namespace art {

std::optional<std::string> SvgElement::Attribute(const std::string& name) const {
  xmlChar* value = xmlGetProp(node, BAD_CAST name.c_str());
  if (!value) return std::nullopt;
  // xmlGetProp hands over a copy, which must be freed once its text is in the string.
  std::string text = reinterpret_cast<char*>(value);
  xmlFree(value);
  return text;
}

void SvgElement::SetAttribute(const std::string& name, const std::string& value) {
  xmlSetProp(node, BAD_CAST name.c_str(), BAD_CAST value.c_str());
}

std::optional<std::string> SvgElement::Setting(const std::string& name) const {
  // The nearest element wins, this one first: 3 here beats 2 on a parent group. An empty value
  // still counts as set and ends the climb.
  for (xmlNode* at = node; at && at->type == XML_ELEMENT_NODE; at = at->parent) {
    if (auto value = SvgElement(at).Attribute("data-" + name)) return value;
  }
  return std::nullopt;
}

std::vector<double> SvgElement::Numbers(const std::string& name, size_t count) const {
  const auto text = Setting(name);
  if (!text) return {};
  std::vector<double> numbers = ParseNumbers(*text);
  if (count != 0 && numbers.size() != count) {
    throw std::runtime_error(fmt::format("data-{} needs {} numbers, not '{}'", name, count, *text));
  }
  return numbers;
}

double SvgElement::Number(const std::string& name, double fallback) const {
  const std::vector<double> numbers = Numbers(name, 1);
  return numbers.empty() ? fallback : numbers[0];
}

std::vector<SvgElement> SvgElement::Subtree() const {
  std::vector<SvgElement> elements{*this};
  for (xmlNode* child = xmlFirstElementChild(node); child; child = xmlNextElementSibling(child)) {
    std::ranges::copy(SvgElement(child).Subtree(), std::back_inserter(elements));
  }
  return elements;
}

void SvgElement::RejectUnknownSettings() const {
  // A new setting must be listed here, or this throws on it.
  static const std::set<std::string> kKnown{
      "data-sprite", "data-rect",    "data-pivot", "data-border", "data-scale", "data-ppu",
      "data-spread", "data-outline", "data-snap",  "data-atlas",  "data-wrap",  "data-filter"};
  for (xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
    const std::string name = reinterpret_cast<const char*>(attribute->name);
    if (name.starts_with("data-") && !kKnown.contains(name)) {
      throw std::runtime_error(fmt::format("line {}: unknown setting {}", node->line, name));
    }
  }
}

std::vector<double> ParseNumbers(std::string text) {
  std::ranges::replace(text, ',', ' ');
  std::istringstream stream(text);
  std::vector<double> numbers;
  for (double number; stream >> number;) numbers.push_back(number);
  // Reading stops at the first thing that isn't a number: "1,2" uses up the text, while "1 2 wide"
  // stops at the w and throws.
  if (!stream.eof()) throw std::runtime_error(fmt::format("'{}' is not a list of numbers", text));
  return numbers;
}

}  // namespace art
