#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/content/value_reader.h"

namespace engine {

/// Reads the `tracks` of a clip that is `length` seconds long. What they write is added to
/// `properties` unless it is there already.
AnimationClip ReadClip(const Node& tracks, float length, std::vector<AnimatedProperty>& properties,
                       ValueReader& reader);

/// Splits "Path/To/Child:rest" in two. Without a colon the path is empty.
std::pair<std::string, std::string> SplitObjectPath(const std::string& text);

/// The words of a text, each as a node of its own in the same place.
std::vector<Node> WordsOf(const Node& text);

}  // namespace engine
