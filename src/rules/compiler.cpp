#include "rules/compiler.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "kb/blocks.h"
#include "rules/condition_index.h"
#include "rules/operand_text.h"
#include "rules/rule_number.h"

namespace infero {

namespace {

// The inner steps report 0 for success and 1 for failure, the opposite of compileRule.
constexpr int16_t kStepOk = 0;
constexpr int16_t kStepFailed = 1;

// Capacity of the token and literal tables; the prover relies on at most this many of each.
constexpr int kMaxTerms = 1000;
constexpr const char* kTooManyTerms = "Rule is too long: more than 1000 terms.";

// One instance for all compiles: parsing cuts operand texts in place in the
// working copy and collects tokens and rows here, so it allocates nothing but
// the growth of the copy and of the index for an unusually long text.
struct CompileScratch {
    int16_t code[kMaxTerms];
    int16_t codeCount;
    int16_t literalQuestion[kMaxTerms];
    int16_t literalAnswer[kMaxTerms];
    int16_t literalDecision[kMaxTerms];
    int16_t literalCount;
    std::vector<char> workingCopy;
    // Where the condition's parentheses and separators stand, so that no step
    // searches its whole operand text again.
    ConditionIndex index;
    // Nesting of parseOr. Every level below the first waits to emit an operator or
    // a TOKEN_NOT and the innermost emits a literal, so a depth above kMaxTerms
    // could never compile: refusing there bounds the recursion without changing
    // what is accepted.
    int depth;
};

CompileScratch scratch;

// The separators and messages that tell parseOr and parseAnd apart.
struct OperatorLevel {
    SeparatorWord separator;
    std::string_view leadingOperator;
    std::string_view trailingOperator;
    std::string_view loneOperator;
    const char* danglingMessage;
    const char* danglingInGroupMessage;
    const char* emptySideMessage;
    int16_t token;
    int16_t (*parseWithoutSplit)(Operand text);
};

int16_t parseOr(Operand text);
int16_t parseAnd(Operand text);
int16_t parseNot(Operand text);

const OperatorLevel kOrLevel = {SeparatorWord::Or,
                                "or ",
                                " or",
                                "or",
                                "Or operator not given two operands.",
                                "OR operator not given two operands.",
                                "OR error",
                                TOKEN_OR,
                                parseAnd};

const OperatorLevel kAndLevel = {SeparatorWord::And,
                                 "and ",
                                 " and",
                                 "and",
                                 "AND operator not used properly.",
                                 "AND operator not used properly.",
                                 "Error with AND.",
                                 TOKEN_AND,
                                 parseNot};

int16_t fail(const char* message) {
    setErrorText("%s", message);
    return kStepFailed;
}

int16_t emitToken(int16_t token) {
    if (scratch.codeCount >= kMaxTerms) return fail(kTooManyTerms);
    scratch.code[scratch.codeCount++] = token;
    return kStepOk;
}

int16_t addLiteral(int16_t question, int16_t answer, int16_t decision) {
    if (scratch.literalCount >= kMaxTerms) return fail(kTooManyTerms);
    scratch.literalQuestion[scratch.literalCount] = question;
    scratch.literalAnswer[scratch.literalCount] = answer;
    scratch.literalDecision[scratch.literalCount] = decision;
    ++scratch.literalCount;
    return kStepOk;
}

int16_t addDecisionLiteral(int16_t decision) {
    return addLiteral(0, 0, decision);
}

int16_t addQuestionLiteral(int16_t question, int16_t answer) {
    return addLiteral(question, answer, 0);
}

int16_t emitLiteralToken() {
    return emitToken(static_cast<int16_t>(TOKEN_LITERAL + scratch.literalCount));
}

// The parentheses of the text all stand among its words, so the words' count
// is the text's; the pair removed here ends up in the spaces around them.
int16_t checkOperand(Operand text) {
    const Operand words = wordsOf(text);
    if (words.isBlank()) return fail("Empty rule");
    const int balance = scratch.index.parenthesisBalance(words.begin, words.end);
    if (balance > 0) return fail("Too many ('s.");
    if (balance < 0) return fail("Too many )'s.");
    if (*words.begin != '(') return kStepOk;
    char* close = scratch.index.matchingParenthesis(words.begin, text.end);
    if (close == words.end - 1) *words.begin = *close = ' ';
    return kStepOk;
}

bool hasDanglingOperator(Operand text, const OperatorLevel& level) {
    return startsWith(text.begin, level.leadingOperator) || endsWith(text, level.trailingOperator) ||
           isExactly(text, level.loneOperator);
}

int16_t parseSplit(Operand text, char* separator, const OperatorLevel& level) {
    char* right = separator + ConditionIndex::separatorText(level.separator).size();
    *separator = '\0';
    if (!hasLetterOrDigit(text.begin) || !hasLetterOrDigit(right)) return fail(level.emptySideMessage);
    if (parseOr({text.begin, separator}) != kStepOk) return kStepFailed;
    if (parseOr({right, text.end}) != kStepOk) return kStepFailed;
    return emitToken(level.token);
}

// Both settings share these steps; only the separator, the messages, the token
// and the next level differ.
int16_t parseLevel(Operand text, const OperatorLevel& level) {
    if (checkOperand(text) != kStepOk) return kStepFailed;
    const ConditionIndex& index = scratch.index;
    char* open = index.firstOpening(text.begin, text.end);
    char* separator = index.firstSeparator(text.begin, text.end, level.separator);
    char* split = nullptr;
    if (open == nullptr || separator == nullptr || separator < open) {
        if (hasDanglingOperator(text, level))
            return fail(open == nullptr ? level.danglingMessage : level.danglingInGroupMessage);
        split = separator;
    } else {
        // Only the first group is looked past: a separator after a second "(" splits nothing here.
        char* close = index.matchingParenthesis(open, text.end);
        if (close == nullptr) return fail("this should never occur!");
        char* rest = close + 1;
        char* nextSeparator = index.firstSeparator(rest, text.end, level.separator);
        if (nextSeparator != nullptr && index.firstOpening(rest, nextSeparator) == nullptr)
            split = nextSeparator;
    }
    if (split == nullptr) return level.parseWithoutSplit(text);
    return parseSplit(text, split, level);
}

int16_t parseOr(Operand text) {
    if (scratch.depth >= kMaxTerms) return fail(kTooManyTerms);
    ++scratch.depth;
    const int16_t result = parseLevel(text, kOrLevel);
    --scratch.depth;
    return result;
}

int16_t parseAnd(Operand text) {
    return parseLevel(text, kAndLevel);
}

int16_t failInvalidVariable(const char* variable) {
    setErrorText("%s is not a valid variable", variable);
    return kStepFailed;
}

int16_t parseLiteral(Operand text) {
    if (checkOperand(text) != kStepOk) return kStepFailed;
    const Operand words = wordsOf(text);
    if (words.isBlank()) return fail("missing variable");
    *words.end = '\0';
    const char* variable = words.begin;
    const char* decision = std::strchr(variable, 'd');
    const char* question = std::strchr(variable, 'q');
    const char* answer = std::strchr(variable, 'a');
    if (decision != nullptr) {
        if (question != nullptr || answer != nullptr) return failInvalidVariable(variable);
        if (emitLiteralToken() != kStepOk) return kStepFailed;
        return addDecisionLiteral(readRuleNumber(decision + 1));
    }
    if (question == nullptr || answer == nullptr) return failInvalidVariable(variable);
    if (emitLiteralToken() != kStepOk) return kStepFailed;
    return addQuestionLiteral(readRuleNumber(question + 1), readRuleNumber(answer + 1));
}

int16_t parseNot(Operand text) {
    if (checkOperand(text) != kStepOk) return kStepFailed;
    char* word = skipSpaces(text.begin);
    if (startsWith(word, "not ") || startsWith(word, "not(")) {
        if (parseOr({word + 3, text.end}) != kStepOk) return kStepFailed;
        return emitToken(TOKEN_NOT);
    }
    return parseLiteral(text);
}

// A space in front lets a text that begins with "if " be found as " if ".
// Only A to Z are folded: accented letters are no part of the language.
char* makeWorkingCopy(const char* text) {
    const size_t length = text == nullptr ? 0 : std::strlen(text);
    scratch.workingCopy.resize(length + 2);
    char* copy = scratch.workingCopy.data();
    copy[0] = ' ';
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        copy[i + 1] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    copy[length + 1] = '\0';
    return copy;
}

int16_t* copyOut(const int16_t* values, int16_t count) {
    auto* array = new (std::nothrow) int16_t[static_cast<size_t>(count)];
    if (array == nullptr) {
        char message[100];
        std::snprintf(message, sizeof message, "Attempted to allocate a block of size %ld:\nAllocCount=%d",
                      static_cast<long>(count * sizeof(int16_t)), blockCount);
        fatalExit(message);
    }
    std::copy(values, values + count, array);
    return array;
}

void storeCompiled(Rule& rule, int16_t thenDecision) {
    releaseCompiled(rule);
    rule.code = copyOut(scratch.code, scratch.codeCount);
    rule.codeLength = scratch.codeCount;
    rule.litQuestion = copyOut(scratch.literalQuestion, scratch.literalCount);
    rule.litAnswer = copyOut(scratch.literalAnswer, scratch.literalCount);
    rule.litDecision = copyOut(scratch.literalDecision, scratch.literalCount);
    rule.literalCount = scratch.literalCount;
    rule.thenDecision = thenDecision;
}

}  // namespace

int16_t compileRule(Rule& rule) {
    char* copy = makeWorkingCopy(rule.text);
    char* ifWord = std::strstr(copy, " if ");
    if (ifWord == nullptr) {
        setErrorText("IF missing");
        return 0;
    }
    // The search starts at the space that ends " if ", so «if then d2» finds its
    // " then " there and leaves an empty condition.
    char* thenWord = std::strstr(ifWord + 3, " then ");
    if (thenWord == nullptr) {
        setErrorText("THEN missing");
        return 0;
    }
    char* condition = std::min(ifWord + 4, thenWord);
    char* thenPart = thenWord + 6;
    *thenWord = '\0';

    scratch.codeCount = 0;
    scratch.literalCount = 0;
    scratch.depth = 0;
    scratch.index.build(condition, thenWord);
    if (parseOr({condition, thenWord}) != kStepOk) return 0;

    const char* decision = std::strchr(thenPart, 'd');
    if (decision == nullptr) {
        setErrorText("decision missing");
        return 0;
    }
    storeCompiled(rule, readRuleNumber(decision + 1));
    return 1;
}

}  // namespace infero
