/*
 * Converts text to UTF-8 one byte at a time.
 */
#include "cli/windows1252.h"

#include "kb/windows1252.h"
#include "text/charset.h"

namespace infero {

std::string utf8FromWindows1252(std::string_view bytes) {
    std::string out;
    // Only a starting size: bytes above 0x7F need more room.
    out.reserve(bytes.size());
    for (char byte : bytes) appendUtf8(out, keptCharacterOfWindows1252(static_cast<unsigned char>(byte)));
    return out;
}

}  // namespace infero
