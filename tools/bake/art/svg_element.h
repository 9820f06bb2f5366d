#pragma once

#include <libxml/tree.h>

#include <optional>
#include <string>
#include <vector>

namespace art {

/// An element of a parsed SVG file. Settings are `data-` attributes, and pass down to children.
class SvgElement {
 public:
  explicit SvgElement(xmlNode* node) : node(node) {}

  std::optional<std::string> Attribute(const std::string& name) const;
  void SetAttribute(const std::string& name, const std::string& value);

  std::optional<std::string> Setting(const std::string& name) const;

  /// Empty when the setting is absent. Throws unless it holds `count` numbers (0: any count).
  std::vector<double> Numbers(const std::string& name, size_t count) const;
  double Number(const std::string& name, double fallback) const;

  /// This element and all below it, in document order.
  std::vector<SvgElement> Subtree() const;

  /// Throws when it carries a `data-` attribute that means nothing to the baker.
  void RejectUnknownSettings() const;

 private:
  xmlNode* node;
};

std::vector<double> ParseNumbers(std::string text);

}  // namespace art
