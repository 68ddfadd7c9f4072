/*
 * Prepares the answers for a consultation run without a person and reports how that run ended.
 * prepareScriptAnswers comes first and leaves arguments.answers numbered and checked.
 * reportScriptedRun comes after the run: it takes the decisions and the unanswered question
 * collected by ScriptedExchanges and looks up their texts in the global decisions and questions.
 * The model must therefore still be loaded at that point. Decision and question numbers count from
 * 1 but the arrays from 0, hence [d - 1] and [q - 1].
 */
#include "cli/scripted_report.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/consultation.h"
#include "kb/model.h"
#include "suite/answers.h"
#include "text/charset.h"

namespace infero {

namespace {

std::string_view textOf(const char* text) {
    return text == nullptr ? std::string_view() : std::string_view(text);
}

// A model text as a JSON string: UTF-8, the bytes Windows-1252 leaves
// undefined as the controls of the same value.
std::string jsonString(std::string_view bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const char32_t character = characterOfWindows1252(byte).value_or(byte);
        if (character == '"' || character == '\\') {
            out += '\\';
            out += static_cast<char>(character);
        } else if (character < 0x20 || (character >= 0x7F && character < 0xA0)) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(character));
            out += escape;
        } else {
            appendUtf8(out, character);
        }
    }
    return out + "\"";
}

// One decision a line; a line break inside its text becomes a space.
std::string plainList(const ScriptedExchanges& script) {
    std::string lines;
    for (int d : script.reached()) {
        std::string text(textOf(decisions[d - 1].text));
        for (char& c : text)
            if (c == '\r' || c == '\n') c = ' ';
        lines += "D" + std::to_string(d) + ": " + text + "\n";
    }
    return lines;
}

std::string jsonReport(const ScriptedExchanges& script, int16_t result) {
    std::string json = "{\"result\": " + std::to_string(result) + ", \"report\": " + jsonString(errorText) +
                       ", \"reached\": [";
    bool first = true;
    for (int d : script.reached()) {
        json += first ? "" : ", ";
        first = false;
        json += "{\"decision\": " + std::to_string(d) +
                ", \"text\": " + jsonString(textOf(decisions[d - 1].text)) + "}";
    }
    json += "], \"unanswered\": ";
    const int q = script.unanswered();
    // 0 means that no question went unanswered, as question numbers start at 1. Testing it first
    // also keeps questions[q - 1] from being read at index -1.
    json += q == 0 ? "null"
                   : "{\"question\": " + std::to_string(q) +
                         ", \"text\": " + jsonString(textOf(questions[q - 1].text)) + "}";
    return json + "}\n";
}

}  // namespace

bool prepareScriptAnswers(Arguments& arguments, const ModelTextInfo& names, const TextOutput& output) {
    std::string problem;
    for (const auto& [question, answer] : arguments.namedAnswers) {
        int q = 0;
        int a = 0;
        if (!resolveAnswer(question, answer, names, q, a, problem)) {
            reportProblem(output, "--answers @" + question + "=" + answer + ": " + problem);
            return false;
        }
        // A named answer replaces one already stored for the same question number.
        arguments.answers[q] = a;
    }
    // Runs after the names are resolved, so that answers given by number and by name pass the same
    // check.
    if (!checkAnswers(arguments.answers, problem)) {
        reportProblem(output, "--answers " + problem);
        return false;
    }
    return true;
}

void reportScriptedRun(const Arguments& arguments, const ScriptedExchanges& script, int16_t result,
                       const TextOutput& output) {
    if (result == RESULT_ABORTED && script.unanswered() != 0) {
        const int q = script.unanswered();
        output.err("No answer for question " + std::to_string(q) + ": " +
                   std::string(textOf(questions[q - 1].text)) + " (give it with --answers " +
                   std::to_string(q) + ":A)\n");
    }
    if (arguments.json) {
        const std::string json = jsonReport(script, result);
        // jsonString has already produced UTF-8, so the bytes go out unconverted.
        std::fwrite(json.data(), 1, json.size(), stdout);
    } else if (arguments.trailPath != "-") {
        output.out(plainList(script));
    }
}

}  // namespace infero
