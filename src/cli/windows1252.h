// Model texts are Windows-1252 bytes; the terminal wants UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace infero {

// Every byte becomes its character in UTF-8. The five bytes Windows-1252
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 controls of
// the same value, so no byte vanishes.
std::string utf8FromWindows1252(std::string_view bytes);

}  // namespace infero
