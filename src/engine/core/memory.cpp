#include "engine/core/memory.h"

#include <malloc.h>

namespace engine::Memory {

void ReturnFree() { malloc_trim(0); }

}  // namespace engine::Memory
