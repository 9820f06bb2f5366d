#include "game/hud/island/agent_info.h"

#include "engine/canvas/text/text.h"
#include "game/squads/raiders/viking_reference.h"
#include "game/uikit/graphics/headshot_image.h"

namespace skerwind {

DECLARE(AgentInfo) { FIELDS(image, unseenImage, text, vikingReference); }

}  // namespace skerwind
