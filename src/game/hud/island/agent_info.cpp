/*
 * Makes the entry's four references known to reflection; there is no other code.
 */
#include "game/hud/island/agent_info.h"

#include "engine/canvas/text/text.h"
#include "game/render/canvas/headshot_image.h"
#include "game/squads/raiders/viking_reference.h"

namespace skerwind {

DECLARE(AgentInfo) { FIELDS(image, unseenImage, text, vikingReference); }

}  // namespace skerwind
