#include "cli/output.h"

#include <string>

#include "cli/windows1252.h"

namespace infero {

void TextOutput::write(std::FILE* stream, std::string_view text) const {
    if (raw) {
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
