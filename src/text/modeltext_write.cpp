/*
 * Writes the model held in the shared arrays as one text, reading them by their counts and
 * changing nothing. modelToText sets the order, from the heading and context through decisions and
 * questions to rules, and hands each text to appendValue. That lays the text out under its key and
 * leaves the escaping of each line to encodeTextLine.
 */
#include <string>
#include <string_view>

#include "text/modeltext.h"
#include "text/textvalue.h"

namespace infero {

namespace {

// A view cannot be built from a null pointer, so a text that is not set is written like an empty
// one.
std::string_view textOf(const char* text) {
    return text == nullptr ? std::string_view() : std::string_view(text);
}

// A text without a line break goes on its key's line; a longer one follows
// it as "|" lines, one for each line of the text.
void appendValue(std::string& out, std::string_view indent, const std::string& key, std::string_view text,
                 TextKind kind) {
    out += indent;
    out += key;
    out += ':';
    if (text.find("\r\n") == std::string_view::npos) {
        if (!text.empty()) {
            out += ' ';
            out += encodeTextLine(text, kind);
        }
        out += '\n';
        return;
    }
    // For "a\r\nb" the key's line is followed by "  | a" and "  | b". A text ending in a line
    // break gets a last bare "|", so that break is kept.
    out += '\n';
    while (true) {
        const size_t lineEnd = text.find("\r\n");
        const std::string_view line = text.substr(0, lineEnd);
        out += indent;
        out += "  |";
        if (!line.empty()) {
            out += ' ';
            out += encodeTextLine(line, kind);
        }
        out += '\n';
        // The loop has to end before the prefix is removed, as npos + 2 would wrap round to 1.
        if (lineEnd == std::string_view::npos) break;
        text.remove_prefix(lineEnd + 2);
    }
}

std::string numbered(const char* keyword, int number) {
    return std::string(keyword) + ' ' + std::to_string(number);
}

}  // namespace

std::string modelToText() {
    std::string out = "# Infero model\n\n";
    appendValue(out, "", "context", textOf(contextText), TextKind::Plain);
    if (decisionCount > 0) out += '\n';
    for (int d = 0; d < decisionCount; ++d)
        appendValue(out, "", numbered("decision", d + 1), textOf(decisions[d].text), TextKind::Plain);
    for (int q = 0; q < questionCount; ++q) {
        const Question& question = questions[q];
        out += '\n';
        appendValue(out, "", numbered("question", q + 1), textOf(question.text), TextKind::Plain);
        appendValue(out, "  ", "why", textOf(question.why), TextKind::Plain);
        for (int a = 0; a < question.answerCount; ++a)
            appendValue(out, "  ", numbered("answer", a + 1), textOf(question.answers[a]), TextKind::Plain);
    }
    for (int r = 0; r < ruleCount; ++r) {
        out += '\n';
        // Only the rule's own text is of kind Rule, which escapes its at signs; its why is plain.
        appendValue(out, "", numbered("rule", r + 1), textOf(rules[r].text), TextKind::Rule);
        appendValue(out, "  ", "why", textOf(rules[r].why), TextKind::Plain);
    }
    return out;
}

}  // namespace infero
