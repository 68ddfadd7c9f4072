/*
 * Writes text to a stream, converting Windows-1252 to UTF-8 unless raw is set; messages from
 * reportProblem take the same path.
 */
#include "cli/output.h"

#include <algorithm>
#include <string>

#include "cli/windows1252.h"

namespace infero {

namespace {

bool isAscii(std::string_view text) {
    // Where char is signed, bytes from 0x80 are negative and would pass as ASCII without the cast.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

void TextOutput::write(std::FILE* stream, std::string_view text) const {
    // ASCII reads the same in both encodings, and most output is ASCII.
    if (raw || isAscii(text)) {
        std::fwrite(text.data(), 1, text.size(), stream);
        return;
    }
    const std::string converted = utf8FromWindows1252(text);
    std::fwrite(converted.data(), 1, converted.size(), stream);
}

void reportProblem(const TextOutput& output, std::string_view message) {
    output.err("infero-cli: ");
    output.err(message);
    output.err("\n");
}

}  // namespace infero
