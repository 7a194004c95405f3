// The Unicode code point of every code page 437 character.
#pragma once

#include <cstdint>

namespace vmf {

char32_t cp437_to_unicode(uint8_t code);

}  // namespace vmf
