// Scanning helpers for the compiler's operand texts. An operand text is a
// piece of the working copy with a terminator at its end; every scan stops there.
// They run several times for every operator of every rule, so they are inline.
#pragma once

#include <cstddef>
#include <string_view>

namespace infero {

// The characters in [begin, end); *end is the terminator.
struct Operand {
    char* begin;
    char* end;
    bool isBlank() const { return begin == end; }
    size_t length() const { return static_cast<size_t>(end - begin); }
};

// The first character that is not a space (a tab or a line break is no space here).
inline char* skipSpaces(char* text) {
    while (*text == ' ') ++text;
    return text;
}

// The text without the spaces around its words; blank when it holds spaces only.
inline Operand wordsOf(Operand text) {
    char* begin = skipSpaces(text.begin);
    char* end = text.end;
    while (end > begin && end[-1] == ' ') --end;
    return {begin, end};
}

// Whether the characters at text are those of word; a terminator stops the comparison.
inline bool startsWith(const char* text, std::string_view prefix) {
    for (const char c : prefix) {
        if (*text++ != c) return false;
    }
    return true;
}

inline bool endsWith(Operand text, std::string_view suffix) {
    return text.length() >= suffix.size() && startsWith(text.end - suffix.size(), suffix);
}

inline bool isExactly(Operand text, std::string_view word) {
    return text.length() == word.size() && startsWith(text.begin, word);
}

// Whether the text holds one of "abcdefghijklmnopqrstuvwxyz0123456789".
inline bool hasLetterOrDigit(const char* text) {
    for (; *text != '\0'; ++text) {
        if ((*text >= 'a' && *text <= 'z') || (*text >= '0' && *text <= '9')) return true;
    }
    return false;
}

}  // namespace infero
