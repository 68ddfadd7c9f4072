// Scanning helpers for the compiler's operand texts. An operand text is a
// zero-terminated piece of the working copy; every scan stops at its terminator.
#pragma once

namespace infero {

// Empty, or nothing but the space character (a tab or a line break is no space here).
bool isBlank(const char* text);
// The first character that is not a space.
char* skipSpaces(char* text);
// Cuts the trailing spaces off (in place) and returns the text after the leading ones.
char* trimSpaces(char* text);
bool startsWith(const char* text, const char* prefix);
bool endsWith(const char* text, const char* suffix);
// Whether the text holds one of "abcdefghijklmnopqrstuvwxyz0123456789".
bool hasLetterOrDigit(const char* text);
// The ")" that brings the count of parentheses, started at open, back to 0;
// null when the text ends first.
char* findMatchingParenthesis(char* open);
// Whether a "(" stands in [begin, end).
bool hasOpeningBefore(const char* begin, const char* end);

}  // namespace infero
