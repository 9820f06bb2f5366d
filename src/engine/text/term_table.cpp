/*
 * Flattens nested maps into whole terms, so that "OK" inside "UI" becomes "UI/OK", and finds texts
 * by them.
 */
#include "engine/text/term_table.h"

#include "engine/content/node.h"

namespace engine {

void TermTable::Add(const Node& map, const std::string& prefix) {
  for (const auto& [key, value] : map.Entries()) {
    const std::string term = prefix + key.Text();
    if (value.IsMap()) {
      Add(value, term + '/');
    } else if (!texts.try_emplace(term, value.Text()).second) {
      // The first text stays, as do the terms added before the failure.
      key.Fail(fmt::format("the term '{}' is there twice", term));
    }
  }
}

const std::string* TermTable::Find(std::string_view term) const {
  const auto found = texts.find(std::string(term));
  return found == texts.end() ? nullptr : &found->second;
}

}  // namespace engine
