/*
 * Turns a ModelSpec into the bytes of an .rkb file: a signature, then the context, decisions,
 * questions and rules, with a length before each text and a count before each list. The file
 * helpers use binary mode, so line ends pass through unchanged.
 */
#include "cli/model_file.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace infero::testing {

namespace {

// Writes the low 16 bits, low byte first: 300 becomes 2C 01. Lengths and counts must stay within
// 65535, since 65536 would be written as 0.
void appendNumber(std::string& bytes, size_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

void appendText(std::string& bytes, const std::string& text) {
    appendNumber(bytes, text.size());
    bytes += text;
}

// Goes ahead of each decision, question and rule, but not ahead of an answer.
constexpr size_t kReserved = 0;

}  // namespace

std::string modelFileBytes(const ModelSpec& model) {
    std::string bytes = "DXAQINFERO";
    appendText(bytes, model.context.value_or(""));
    appendNumber(bytes, model.decisions.size());
    for (const std::string& decision : model.decisions) {
        appendNumber(bytes, kReserved);
        appendText(bytes, decision);
    }
    appendNumber(bytes, model.questions.size());
    for (const QuestionSpec& question : model.questions) {
        appendNumber(bytes, kReserved);
        appendText(bytes, question.text);
        appendText(bytes, question.why);
        appendNumber(bytes, question.answers.size());
        for (const std::string& answer : question.answers) appendText(bytes, answer);
    }
    appendNumber(bytes, model.rules.size());
    for (const RuleSpec& rule : model.rules) {
        appendNumber(bytes, kReserved);
        appendText(bytes, rule.text);
        appendText(bytes, rule.why);
    }
    return bytes;
}

void writeFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string.
std::string readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace infero::testing
