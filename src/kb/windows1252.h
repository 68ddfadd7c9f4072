// The Windows-1252 code page, in which the model's texts are written.
#pragma once

#include <optional>

namespace infero {

// The character a byte stands for; nullopt for the five bytes the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
std::optional<char32_t> characterOfWindows1252(unsigned char byte);

// The byte of a character; nullopt when the code page has none.
std::optional<unsigned char> windows1252Of(char32_t character);

// As the two above, except that each of the five undefined bytes and the C1
// control of the same value stand for each other: a text converted there and
// back keeps every byte.
char32_t keptCharacterOfWindows1252(unsigned char byte);
std::optional<unsigned char> keptWindows1252Of(char32_t character);

}  // namespace infero
