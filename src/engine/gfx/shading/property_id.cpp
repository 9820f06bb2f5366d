/*
 * Gives each name its number from one shared table, which starts with `kFirstNames` so that the
 * constant ids agree with it.
 */
#include "engine/gfx/shading/property_id.h"

#include "engine/gfx/shading/name_table.h"

namespace engine {
namespace {

NameTable& Names() {
  static NameTable names(PropertyId::kFirstNames);
  return names;
}

}  // namespace

PropertyId::PropertyId(std::string_view name) : index(Names().IndexOf(name)) {}

const std::string& PropertyId::Name() const { return Names().NameOf(index); }

}  // namespace engine
