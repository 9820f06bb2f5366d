#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "game/prelude.h"

namespace skerwind {

/// The words of a part's layer group if that has any, else of its object's name. None is empty.
std::vector<std::string> WordsOfPart(const SceneMember& part);

/// The first word that starts with `mark`, without the mark.
std::optional<std::string> MarkedWord(const std::vector<std::string>& words, char mark);

/// Reads `digits`, a piece of `name`. Throws when they are anything else.
int WholeNumberIn(std::string_view name, std::string_view digits);

}  // namespace skerwind
