// The text form of a model is UTF-8; the model's texts are Windows-1252.
#pragma once

#include <optional>
#include <string>

#include "kb/windows1252.h"

namespace infero {

void appendUtf8(std::string& out, char32_t character);

// Decodes one UTF-8 character at text[at]; advances at. nullopt on a
// malformed sequence (overlong forms and surrogates included).
std::optional<char32_t> nextUtf8(const std::string& text, size_t& at);

}  // namespace infero
