#pragma once

#include <string>
#include <string_view>

#include "engine/core/bytes.h"

/// The game's texts are UTF-8; some stored and sent formats want UTF-16. What is malformed in
/// either becomes U+FFFD.
namespace engine {

/// Strictly: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view text);

std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view units);

/// Two bytes for each code unit, little-endian. An odd last byte is ignored.
Bytes ToUtf16Bytes(std::string_view text);
std::string FromUtf16Bytes(ByteSpan bytes);

}  // namespace engine
