/*
 * Takes names of parts apart into words, finds the word that carries a mark, and reads whole
 * numbers out of such pieces.
 */
#include "game/foundation/variation/part_name.h"

#include <charconv>

#include "game/foundation/scene/name_words.h"
#include "game/render/psd_group.h"

namespace skerwind {

std::vector<std::string> WordsOfPart(const SceneMember& part) {
  const Ref<PsdGroup> group = part.GetComponent<PsdGroup>();
  std::vector<std::string> words =
      group && !group->splitName.empty() ? group->splitName : SplitAtSpaces(part.Name());
  std::erase(words, "");
  return words;
}

std::optional<std::string> MarkedWord(const std::vector<std::string>& words, char mark) {
  // A word that is the mark alone gives an empty string, which is not the same as finding none.
  for (const std::string& word : words) {
    if (word.starts_with(mark)) return word.substr(1);
  }
  return std::nullopt;
}

int WholeNumberIn(std::string_view name, std::string_view digits) {
  int number = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, number);
  // For '12a' reading stops before the end, while empty text and a number too large for an int set
  // the error. All three throw.
  if (error != std::errc() || stop != end) Fail("'{}' in '{}' is no whole number", digits, name);
  return number;
}

}  // namespace skerwind
