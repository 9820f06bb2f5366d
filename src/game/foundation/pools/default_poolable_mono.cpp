/*
 * Lists `ReturnToPool` as an operation of the poolable component.
 */
#include "game/foundation/pools/default_poolable_mono.h"

namespace skerwind {

DECLARE(DefaultPoolableMono) { OPERATIONS(ReturnToPool); }

}  // namespace skerwind
