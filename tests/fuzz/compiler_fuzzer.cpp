// Any text as a rule. A rule that compiles holds one complete postfix
// expression over its literal rows, each row used once and in order; a rule
// that does not keeps its earlier compiled condition. Capital letters mean
// the same as small ones, so the upper-cased text compiles the same way.
// The compiler reads every text as the plain steps do.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "kb/blocks.h"
#include "kb/model.h"
#include "reference/reference_compiler.h"
#include "rules/compiler.h"

using namespace infero;
using namespace infero::fuzz;

namespace {

// The outcome of one compile, copied out of the rule so that it outlives releaseCompiled and can
// be compared with another. After a failure only result and message are filled. The defaulted
// comparison includes the message, so two failures are equal only if they report the same text.
struct Compiled {
    int16_t result = 0;
    std::string message;
    std::vector<int16_t> code;
    std::vector<int16_t> questionsColumn;
    std::vector<int16_t> answersColumn;
    std::vector<int16_t> decisionsColumn;
    int16_t thenDecision = 0;
    bool operator==(const Compiled&) const = default;
};

// Walks the code as an evaluator would, tracking only how many values are on the stack. For "if d1
// and not q2a3 then d4" the code is literal 0, literal 1, NOT, AND, and depth runs 1, 2, 2, 1. It
// must end at 1, the value of the condition, with nextLiteral at 2, the number of rows.
void checkPostfix(const Rule& rule) {
    if (rule.codeLength < 1 || rule.codeLength > 1000) failCheck("code length out of 1..1000");
    if (rule.literalCount < 1 || rule.literalCount > 1000) failCheck("literal count out of 1..1000");
    int depth = 0;
    int nextLiteral = 0;
    for (int i = 0; i < rule.codeLength; ++i) {
        const int16_t token = rule.code[i];
        // A literal token carries its row number as the offset from TOKEN_LITERAL, so the rows
        // must turn up as 0, 1, 2 and so on.
        if (token >= TOKEN_LITERAL) {
            if (token - TOKEN_LITERAL != nextLiteral) failCheck("literal tokens out of order");
            ++nextLiteral;
            ++depth;
        } else if (token == TOKEN_NOT) {
            if (depth < 1) failCheck("NOT without an operand");
        } else if (token == TOKEN_AND || token == TOKEN_OR) {
            if (depth < 2) failCheck("binary operator without two operands");
            // Two operands are replaced by one result; NOT replaces its single operand and leaves
            // the depth alone.
            --depth;
        } else {
            failCheck("unknown token");
        }
    }
    if (depth != 1) failCheck("code leaves other than one value");
    if (nextLiteral != rule.literalCount) failCheck("literal rows not all used");
    for (int k = 0; k < rule.literalCount; ++k) {
        // A nonzero litDecision makes the row a decision literal, and its question and answer
        // columns must then be 0.
        const bool decisionRow = rule.litDecision[k] != 0;
        if (decisionRow && (rule.litQuestion[k] != 0 || rule.litAnswer[k] != 0))
            failCheck("decision row with question numbers");
    }
}

Compiled compileText(const std::string& text, Rule& rule) {
    replaceText(rule.text, text.c_str());
    // Cleared so that a message found after a failure can only come from this compile.
    errorText[0] = '\0';
    Compiled compiled;
    compiled.result = compileRule(rule);
    if (std::strcmp(rule.text, text.c_str()) != 0) failCheck("compiling changed the rule text");
    if (compiled.result != 1) {
        compiled.message = errorText;
        if (compiled.message.empty()) failCheck("failed compile left no message");
        return compiled;
    }
    checkPostfix(rule);
    compiled.code.assign(rule.code, rule.code + rule.codeLength);
    compiled.questionsColumn.assign(rule.litQuestion, rule.litQuestion + rule.literalCount);
    compiled.answersColumn.assign(rule.litAnswer, rule.litAnswer + rule.literalCount);
    compiled.decisionsColumn.assign(rule.litDecision, rule.litDecision + rule.literalCount);
    compiled.thenDecision = rule.thenDecision;
    return compiled;
}

// Changes only the letters a to z, whatever the locale, so other bytes reach the compiler as they
// were.
std::string upperCased(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Compares outcome and message first, which covers failed compiles too. Code and rows are compared
// only after a success, because a failed compile leaves them empty in compiled.
void compileAsThePlainSteps(const std::string& text, const Compiled& compiled) {
    const reference::CompiledText expected = reference::compileText(text.c_str());
    if (expected.compiled != (compiled.result == 1) || expected.message != compiled.message)
        failCheck("the outcome differs from the plain steps");
    if (!expected.compiled) return;
    if (expected.code != compiled.code || expected.thenDecision != compiled.thenDecision)
        failCheck("the code differs from the plain steps");
    std::vector<reference::LiteralRow> rows;
    for (size_t k = 0; k < compiled.questionsColumn.size(); ++k)
        rows.push_back({compiled.questionsColumn[k], compiled.answersColumn[k], compiled.decisionsColumn[k]});
    if (rows != expected.rows) failCheck("the literal rows differ from the plain steps");
}

// Starts from a rule known to compile, then compiles text over it. A success may replace the
// condition, so only a failure is checked.
void compileOverEarlierCondition(const std::string& text, Rule& rule) {
    if (compileText("if d1 and not q2a3 then d4", rule).result != 1) failCheck("the reference rule failed");
    // Copies the pointers, not the blocks behind them. The comparison below therefore shows
    // whether the rule still holds the same blocks, not whether their contents are unchanged.
    const Rule earlier = rule;
    const Compiled compiled = compileText(text, rule);
    if (compiled.result == 1) return;
    const bool untouched = rule.code == earlier.code && rule.codeLength == earlier.codeLength &&
                           rule.litQuestion == earlier.litQuestion && rule.litAnswer == earlier.litAnswer &&
                           rule.litDecision == earlier.litDecision &&
                           rule.literalCount == earlier.literalCount &&
                           rule.thenDecision == earlier.thenDecision;
    if (!untouched) failCheck("a failed compile changed the compiled condition");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    initBuffers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The rule text is a C string, so the input is cut at its first zero byte. The strnlen bound
    // matters because the data need not contain one.
    const std::string text(reinterpret_cast<const char*>(data),
                           strnlen(reinterpret_cast<const char*>(data), size));
    Rule rule{};
    const Compiled asTyped = compileText(text, rule);
    compileAsThePlainSteps(text, asTyped);
    // Drops the first condition so that the upper-cased text is also compiled into a rule without
    // one. The text block stays with the rule and is freed at the end.
    releaseCompiled(rule);
    const Compiled shouted = compileText(upperCased(text), rule);
    if (!(asTyped == shouted)) failCheck("capital letters changed the compile");
    releaseCompiled(rule);
    compileOverEarlierCondition(text, rule);
    releaseCompiled(rule);
    freeBlock(rule.text);
    return 0;
}
