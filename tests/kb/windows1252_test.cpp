/*
 * Checks that the strict conversion between Windows-1252 bytes and characters works both ways and
 * that the kept variant loses no byte, because it gives an undefined byte the character of the
 * same number.
 */
#include "kb/windows1252.h"

#include <gtest/gtest.h>

namespace infero {
namespace {

TEST(Windows1252, CharactersOfTheBytes) {
    struct Case {
        unsigned char byte;
        char32_t character;
    };
    const Case cases[] = {{'A', U'A'}, {0x80, U'€'}, {0x93, U'“'}, {0x9F, U'Ÿ'}, {0xA0, 0xA0}, {0xE9, U'é'}};
    for (const Case& c : cases) {
        EXPECT_EQ(characterOfWindows1252(c.byte), c.character) << int(c.byte);
        EXPECT_EQ(windows1252Of(c.character), c.byte) << int(c.byte);
    }
    EXPECT_EQ(windows1252Of(U'Ω'), std::nullopt);
    EXPECT_EQ(windows1252Of(0x0081), std::nullopt);
}

TEST(Windows1252, TheFiveUndefinedBytesHaveNoCharacterButAreKept) {
    for (unsigned char byte : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        EXPECT_EQ(characterOfWindows1252(byte), std::nullopt) << int(byte);
        EXPECT_EQ(keptCharacterOfWindows1252(byte), char32_t(byte)) << int(byte);
    }
    // The counter is an int, since an unsigned char wraps from 255 to 0 and would never end the
    // loop.
    for (int byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<unsigned char>(byte);
        EXPECT_EQ(keptWindows1252Of(keptCharacterOfWindows1252(b)), b) << byte;
    }
    EXPECT_EQ(keptWindows1252Of(U'Ω'), std::nullopt);
}

}  // namespace
}  // namespace infero
