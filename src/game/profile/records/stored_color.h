/*
 * Wraps the engine's colour, converting implicitly both ways; the separate channels matter only
 * while saving or loading, and start at -1.
 */
#pragma once

#include "engine/core/reflect.h"
#include "game/prelude.h"

namespace skerwind::stored {

/// A colour as saves hold it.
class Color {
 public:
  REFLECT(Color);

  Color(engine::Color color = kBlack) : uColor(color) {}
  operator engine::Color() const { return uColor; }

 private:
  void PreSave();
  void PostLoad() { uColor = engine::Color(r, g, b, a); }

  engine::Color uColor;
  float a = -1;
  float b = -1;
  float g = -1;
  float r = -1;
};

}  // namespace skerwind::stored
