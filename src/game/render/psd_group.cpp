#include "game/render/psd_group.h"

namespace skerwind {

DECLARE(PsdGroup) { FIELDS(innerRect, outerRect, splitName); }

}  // namespace skerwind
