/*
 * Declares the function that fills a controller from its written form.
 */
#pragma once

namespace engine {

class AnimationController;
class Node;
class ValueReader;

void ReadController(AnimationController& controller, const Node& node, ValueReader& reader);

}  // namespace engine
