#include "rules/renumber.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kb/blocks.h"
#include "kb/model.h"

namespace infero {

namespace {

RuleRefreshListener refreshListener = nullptr;

// A reference is a letter and a number, so "d%d" of any 16-bit number plus the letter fits.
constexpr size_t kReferenceSize = 16;

struct Reference {
    char text[kReferenceSize];
};

Reference formatReference(char letter, int number) {
    Reference reference{};
    std::snprintf(reference.text, sizeof reference.text, "%c%d", letter, number);
    return reference;
}

Reference deletedMark(char letter) {
    return {{letter, '?', '\0'}};
}

// Bytes that each rule text is known to own. A block's size is not recorded
// with it, and earlier renumberings may already have used some of the spare
// bytes a text was stored with, so only the text itself counts, until a text
// moves into a block of our own making.
std::vector<size_t> knownRoomOfRuleTexts() {
    std::vector<size_t> room(static_cast<size_t>(ruleCount > 0 ? ruleCount : 0));
    for (size_t i = 0; i < room.size(); ++i) {
        if (rules[i].text != nullptr) room[i] = std::strlen(rules[i].text) + 1;
    }
    return room;
}

// textBuffer is the scratch for the tail; a tail too long for it gets a copy of its own.
const char* keepTail(const char* tail, size_t tailLength, std::string& ownCopy) {
    if (textBuffer != nullptr && tailLength < static_cast<size_t>(kScratchBufferSize)) {
        std::memcpy(textBuffer, tail, tailLength + 1);
        return textBuffer;
    }
    ownCopy.assign(tail, tailLength);
    return ownCopy.c_str();
}

void moveToLargerBlock(char*& text, size_t& room, size_t head, const char* replacement, const char* tail) {
    const size_t replacementLength = std::strlen(replacement);
    const size_t tailLength = std::strlen(tail);
    const size_t length = head + replacementLength + tailLength;
    auto* block = static_cast<char*>(allocBlock(1, static_cast<int32_t>(length + 100)));
    std::memcpy(block, text, head);
    std::memcpy(block + head, replacement, replacementLength);
    std::memcpy(block + head + replacementLength, tail, tailLength);
    freeBlock(text);
    text = block;
    room = length + 100;
}

void replaceReference(char*& text, size_t& room, char* at, size_t patternLength, const char* replacement) {
    const size_t head = static_cast<size_t>(at - text);
    const char* tail = at + patternLength;
    const size_t tailLength = std::strlen(tail);
    const size_t replacementLength = std::strlen(replacement);
    if (head + replacementLength + tailLength + 1 > room) {
        moveToLargerBlock(text, room, head, replacement, tail);
        return;
    }
    std::string ownCopy;
    const char* keptTail = keepTail(tail, tailLength, ownCopy);
    std::memcpy(at, replacement, replacementLength);
    std::memcpy(at + replacementLength, keptTail, tailLength + 1);
}

// The search starts again at the beginning after each rewrite; a replacement
// never matches its own pattern, so this ends.
void rewriteReferences(std::vector<size_t>& room, char lower, char upper, int number,
                       const Reference& replacement) {
    const Reference lowerPattern = formatReference(lower, number);
    const Reference upperPattern = formatReference(upper, number);
    const size_t patternLength = std::strlen(lowerPattern.text);
    for (size_t i = 0; i < room.size(); ++i) {
        char*& text = rules[i].text;
        if (text == nullptr) continue;
        for (;;) {
            char* at = findReference(text, lowerPattern.text);
            if (at == nullptr) at = findReference(text, upperPattern.text);
            if (at == nullptr) break;
            replaceReference(text, room[i], at, patternLength, replacement.text);
        }
    }
}

// Numbers are ints here: C + 1 can be 32768 when a count was at its maximum.
void renumber(char lower, char upper, int count, int first, int direction) {
    std::vector<size_t> room = knownRoomOfRuleTexts();
    if (direction == 1) {
        // From the highest number down, so that no reference moves twice.
        for (int n = count - 1; n >= first; --n)
            rewriteReferences(room, lower, upper, n, formatReference(lower, n + 1));
    } else {
        rewriteReferences(room, lower, upper, first - 1, deletedMark(lower));
        for (int n = first; n <= count + 1; ++n)
            rewriteReferences(room, lower, upper, n, formatReference(lower, n - 1));
    }
    if (refreshListener != nullptr) refreshListener();
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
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

void renumberDecisions(int16_t first, int16_t direction) {
    renumber('d', 'D', decisionCount, first, direction);
}

void renumberQuestions(int16_t first, int16_t direction) {
    renumber('q', 'Q', questionCount, first, direction);
}

void setRuleRefreshListener(RuleRefreshListener listener) {
    refreshListener = listener;
}

}  // namespace infero
