/*
 * Copies the live colour into the four stored channels before a save, since only those channels
 * are written.
 */
#include "game/profile/records/stored_color.h"

namespace skerwind::stored {

DECLARE(Color) {
  declare.StoredAs("Vavuvo.DarovAzizudu.ProfileInternals.Color");
  FIELDS(a, b, g, r);
  declare.BeforeSave(&Self::PreSave);
  declare.AfterRestore(&Self::PostLoad);
}

void Color::PreSave() {
  r = uColor.r;
  g = uColor.g;
  b = uColor.b;
  a = uColor.a;
}

}  // namespace skerwind::stored
