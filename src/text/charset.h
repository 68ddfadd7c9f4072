// The text form of a model is UTF-8; the model's texts are Windows-1252.
#pragma once

#include <optional>
#include <string>

namespace infero {

// The character a Windows-1252 byte stands for; nullopt for the five bytes
// the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
std::optional<char32_t> characterOfWindows1252(unsigned char byte);

// The Windows-1252 byte of a character; nullopt when the code page has none.
std::optional<unsigned char> windows1252Of(char32_t character);

void appendUtf8(std::string& out, char32_t character);

// Decodes one UTF-8 character at text[at]; advances at. nullopt on a
// malformed sequence (overlong forms and surrogates included).
std::optional<char32_t> nextUtf8(const std::string& text, size_t& at);

}  // namespace infero
