/*
 * Turns keywords into bits by their numbers in one table, so that a bit means the same keyword in
 * every set.
 */
#include "engine/gfx/shading/keyword_set.h"

#include "engine/gfx/shading/name_table.h"

namespace engine {
namespace {

NameTable& Keywords() {
  static NameTable keywords;
  return keywords;
}

}  // namespace

void KeywordSet::Set(std::string_view keyword, bool on) {
  bits.set(Keywords().IndexOf(keyword), on);
}

bool KeywordSet::Has(std::string_view keyword) const {
  // Asking also numbers a name not seen before, which uses up a place.
  return bits.test(Keywords().IndexOf(keyword));
}

std::vector<std::string> KeywordSet::Names() const {
  std::vector<std::string> names;
  for (int i = 0; i < kMostKeywords; ++i) {
    if (bits[i]) names.push_back(Keywords().NameOf(i));
  }
  return names;
}

}  // namespace engine
