#pragma once

#include "drawing.h"

namespace art {

/// Packs the pictures of `drawing` into one texture, and writes it to `<stem>.png` and the list of
/// its sprites to `<stem>.atlas`. A lone picture with a texture of its own fills it exactly; other
/// textures have sides that are powers of two, from 256.
void WriteAtlas(const Drawing& drawing, const std::string& textureName,
                const std::filesystem::path& stem);

}  // namespace art
