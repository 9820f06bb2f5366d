/*
 * Completes the reflection of the counting platform, with an empty body.
 */
#include "support/counting_platform.h"

namespace skerwind {

DECLARE(CountingPlatform) {}

}  // namespace skerwind
