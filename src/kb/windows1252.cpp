/*
 * Converts single characters to and from Windows-1252 with one table serving both directions;
 * bytes outside 0x80 to 0x9F stand for their own value and bypass it. The kept variants build on
 * the strict ones and differ only where the table entry is 0.
 */
#include "kb/windows1252.h"

#include <array>
#include <cstddef>

namespace infero {

namespace {

// The characters of 0x80 to 0x9F; 0 marks the bytes with no character.
// Every other byte stands for the character of its own value.
constexpr std::array<char32_t, 32> kHighCharacters = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       //
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool isUndefined(char32_t value) {
    return value >= 0x80 && value <= 0x9F && kHighCharacters[value - 0x80] == 0;
}

}  // namespace

std::optional<char32_t> characterOfWindows1252(unsigned char byte) {
    if (byte < 0x80 || byte > 0x9F) return byte;
    const char32_t c = kHighCharacters[byte - 0x80];
    if (c == 0) return std::nullopt;
    return c;
}

std::optional<unsigned char> windows1252Of(char32_t character) {
    // Values from 0x80 to 0x9F fall through to the search and match no entry: U+0085 has no byte,
    // although byte 0x85 stands for U+2026.
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<unsigned char>(character);
    for (size_t i = 0; i < kHighCharacters.size(); ++i)
        if (kHighCharacters[i] == character && character != 0) return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

char32_t keptCharacterOfWindows1252(unsigned char byte) {
    return characterOfWindows1252(byte).value_or(byte);
}

std::optional<unsigned char> keptWindows1252Of(char32_t character) {
    // Only the undefined values pass here. U+0080 still has no byte, because byte 0x80 is taken by
    // U+20AC.
    if (isUndefined(character)) return static_cast<unsigned char>(character);
    return windows1252Of(character);
}

}  // namespace infero
