#include "rules/renumber.h"

#include <cstring>

#include "kb/blocks.h"
#include "kb/model.h"

namespace infero {

namespace {

RuleRefreshListener refreshListener = nullptr;

// No number that moves has more digits than this ("-32768" has five and a sign).
constexpr size_t kMaxNumberDigits = 6;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number as a reference writes it: decimal, no leading zeros, an optional
// minus sign in front of anything but zero.
struct Number {
    bool written = false;  // the digits form a number a reference could name
    int value = 0;
    size_t end = 0;  // position behind the last digit
};

Number readNumber(const char* text, size_t at) {
    Number number;
    const bool negative = text[at] == '-' && isDigit(text[at + 1]);
    size_t digits = negative ? at + 1 : at;
    size_t end = digits;
    while (isDigit(text[end])) ++end;
    number.end = end;
    const size_t length = end - digits;
    if (length == 0 || length > kMaxNumberDigits) return number;
    if (text[digits] == '0' && (length > 1 || negative)) return number;
    for (size_t i = digits; i < end; ++i) number.value = number.value * 10 + (text[i] - '0');
    if (negative) number.value = -number.value;
    number.written = true;
    return number;
}

// What an insertion or deletion does to the numbers: those from low to high
// move by step, and the deleted one (if any) becomes the mark "?".
struct NumberShift {
    int low;
    int high;
    int step;
    bool deletes;
    int deleted;
};

// The replacement for a reference to n, or an empty text when n stays.
std::string shifted(const NumberShift& shift, int n) {
    if (shift.deletes && n == shift.deleted) return "?";
    if (n >= shift.low && n <= shift.high) return std::to_string(n + shift.step);
    return {};
}

// Every reference of a text rewritten in one pass: a reference to a number
// that moves becomes the lower-case letter and its new number. The result is
// what rewriting the numbers one by one gives, because a rewritten reference
// always names a number that no later step looks for.
std::string rewrittenDecisionsOrQuestions(const char* text, char lower, char upper,
                                          const NumberShift& shift) {
    std::string result;
    size_t copied = 0;
    size_t at = 0;
    while (text[at] != '\0') {
        if (text[at] != lower && text[at] != upper) {
            ++at;
            continue;
        }
        const Number number = readNumber(text, at + 1);
        if (number.end == at + 1) {
            ++at;
            continue;
        }
        if (number.written) {
            const std::string replacement = shifted(shift, number.value);
            if (!replacement.empty()) {
                result.append(text + copied, at - copied);
                result += lower;
                result += replacement;
                copied = number.end;
            }
        }
        at = number.end;
    }
    if (copied == 0) return {};
    result.append(text + copied);
    return result;
}

// The same for the answers of one question: «q3a2» with answer 2 removed
// becomes «q3a?», «q3a4» becomes «q3a3»; the reference is written in lower case.
std::string rewrittenAnswers(const char* text, int question, int removed) {
    std::string result;
    size_t copied = 0;
    size_t at = 0;
    while (text[at] != '\0') {
        if (text[at] != 'q' && text[at] != 'Q') {
            ++at;
            continue;
        }
        const size_t start = at;
        const Number number = readNumber(text, at + 1);
        if (number.end == at + 1) {
            ++at;
            continue;
        }
        at = number.end;
        if (!number.written || number.value != question) continue;
        if (text[at] != 'a' && text[at] != 'A') continue;
        const Number answer = readNumber(text, at + 1);
        if (!answer.written || answer.value < removed) continue;
        result.append(text + copied, start - copied);
        result += 'q' + std::to_string(question) + 'a';
        result += answer.value == removed ? std::string("?") : std::to_string(answer.value - 1);
        copied = at = answer.end;
    }
    if (copied == 0) return {};
    result.append(text + copied);
    return result;
}

// Writes the rewritten text into the rule's block when it fits the old
// length, otherwise into a new block with the usual spare bytes.
void storeRuleText(char*& text, const std::string& rewritten) {
    const size_t oldLength = std::strlen(text);
    if (rewritten.size() <= oldLength) {
        std::memcpy(text, rewritten.c_str(), rewritten.size() + 1);
        return;
    }
    auto* block = static_cast<char*>(allocBlock(1, static_cast<int32_t>(rewritten.size() + 100)));
    std::memcpy(block, rewritten.c_str(), rewritten.size());
    freeBlock(text);
    text = block;
}

template <typename Rewrite>
void rewriteEveryRule(Rewrite rewrite, std::vector<RuleTextChange>* changes) {
    for (int16_t i = 0; i < ruleCount; ++i) {
        char*& text = rules[i].text;
        if (text == nullptr) continue;
        std::string rewritten = rewrite(text);
        if (rewritten.empty() || rewritten == text) continue;
        if (changes != nullptr) changes->push_back({i, text, rewritten});
        storeRuleText(text, rewritten);
    }
    if (refreshListener != nullptr) refreshListener();
}

// Numbers are ints here: C + 1 can be 32768 when a count was at its maximum.
NumberShift shiftFor(int count, int first, int direction) {
    if (direction == 1) return {first, count - 1, +1, false, 0};
    return {first, count + 1, -1, true, first - 1};
}

void renumber(char lower, char upper, int count, int first, int direction,
              std::vector<RuleTextChange>* changes) {
    const NumberShift shift = shiftFor(count, first, direction);
    rewriteEveryRule(
        [&](const char* text) { return rewrittenDecisionsOrQuestions(text, lower, upper, shift); }, changes);
}

}  // namespace

char* findReference(char* text, const char* pattern) {
    const size_t length = std::strlen(pattern);
    if (text == nullptr || length == 0) return nullptr;
    for (char* at = std::strstr(text, pattern); at != nullptr; at = std::strstr(at + 1, pattern)) {
        if (!isDigit(at[length])) return at;
    }
    return nullptr;
}

void renumberDecisions(int16_t first, int16_t direction, std::vector<RuleTextChange>* changes) {
    renumber('d', 'D', decisionCount, first, direction, changes);
}

void renumberQuestions(int16_t first, int16_t direction, std::vector<RuleTextChange>* changes) {
    renumber('q', 'Q', questionCount, first, direction, changes);
}

void renumberAnswers(int16_t question, int16_t removed, std::vector<RuleTextChange>* changes) {
    rewriteEveryRule([&](const char* text) { return rewrittenAnswers(text, question, removed); }, changes);
}

void setRuleRefreshListener(RuleRefreshListener listener) {
    refreshListener = listener;
}

}  // namespace infero
