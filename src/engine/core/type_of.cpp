/*
 * Builds the descriptions of common field types that type_of.h declares extern.
 */
#include "engine/core/type_of.h"

#include "engine/core/reflect.h"

namespace engine {

#define ENGINE_BUILD_TYPE_OF(T) template const Type& TypeOf<T>();
ENGINE_COMMON_FIELD_TYPES(ENGINE_BUILD_TYPE_OF)
#undef ENGINE_BUILD_TYPE_OF

}  // namespace engine
