/*
 * Reads a reference from content as a bare name and prints it with its id.
 */
#include "game/foundation/access/lookup_reference.h"

#include "engine/content/value_reader.h"

namespace skerwind {

DECLARE(LookupReference) {
  FIELDS(name);
  declare.ReadWith([](LookupReference& reference, const Node& node, ValueReader&) {
    reference.name = node.IsNull() ? "" : node.Text();
    // An id cached for the previous name would otherwise outlive it.
    reference.id.reset();
  });
}

std::string LookupReference::ToString() const { return fmt::format("{} ({})", name, Id()); }

}  // namespace skerwind
