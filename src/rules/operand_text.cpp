/*
 * Scans and trims terminated texts in place, without allocating; returned pointers point into the
 * caller's own buffer.
 */
#include "rules/operand_text.h"

#include <cstring>

namespace infero {

bool isBlank(const char* text) {
    return *skipSpaces(const_cast<char*>(text)) == '\0';
}

char* skipSpaces(char* text) {
    while (*text == ' ') ++text;
    return text;
}

char* trimSpaces(char* text) {
    // The terminator moves back over trailing spaces first, so a text of spaces only is already
    // empty when the leading ones are skipped.
    char* end = text + std::strlen(text);
    while (end > text && end[-1] == ' ') --end;
    *end = '\0';
    return skipSpaces(text);
}

bool startsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool endsWith(const char* text, const char* suffix) {
    const size_t textLength = std::strlen(text);
    const size_t suffixLength = std::strlen(suffix);
    return textLength >= suffixLength && std::strcmp(text + textLength - suffixLength, suffix) == 0;
}

bool hasLetterOrDigit(const char* text) {
    for (; *text != '\0'; ++text) {
        // Upper-case letters do not count: "AB" gives false.
        if ((*text >= 'a' && *text <= 'z') || (*text >= '0' && *text <= '9')) return true;
    }
    return false;
}

char* findMatchingParenthesis(char* open) {
    int depth = 0;
    for (char* c = open; *c != '\0'; ++c) {
        if (*c == '(') ++depth;
        // In "(a(b)c)" the depth runs 1, 2, 1, 0, so the last ")" is returned.
        if (*c == ')' && --depth == 0) return c;
    }
    return nullptr;
}

bool hasOpeningBefore(const char* begin, const char* end) {
    // Needs begin <= end, since a negative difference would become a huge size_t.
    return std::memchr(begin, '(', static_cast<size_t>(end - begin)) != nullptr;
}

}  // namespace infero
