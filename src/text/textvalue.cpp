/*
 * Converts one line of text between Windows-1252 bytes and UTF-8 with backslash escapes.
 * encodeTextLine looks at one byte at a time and cannot fail. decodeTextLine walks the line with
 * the position at and picks a helper by the character it finds there. The helper appends to bytes
 * and moves at past what it read, or returns false with a message in problem, which ends the
 * decoding. In rule texts, references and words go through the caller's lookup, which supplies the
 * bytes that replace them.
 */
#include "text/textvalue.h"

#include <cstdio>

#include "text/charset.h"

namespace infero {

namespace {

// The five characters are the backslash, the x, two digits and the closing zero. The byte must be
// unsigned: a negative char would be widened and print more than two digits.
void appendHex(std::string& out, unsigned char byte) {
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\x%02X", byte);
    out += escape;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The byte of one character of the line at at, which is not a backslash.
bool decodeCharacter(const std::string& line, size_t& at, std::string& bytes, std::string& problem) {
    const std::optional<char32_t> c = nextUtf8(line, at);
    if (!c) {
        problem = "the line is not UTF-8";
        return false;
    }
    const std::optional<unsigned char> byte = windows1252Of(*c);
    if (!byte) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*c));
        problem = std::string("the character ") + code + " has no Windows-1252 byte";
        return false;
    }
    // Texts are kept as zero-terminated strings by the writer of the model, so a zero byte would
    // cut the rest off.
    if (*byte == 0) {
        problem = "a text cannot hold a zero byte";
        return false;
    }
    bytes += static_cast<char>(*byte);
    return true;
}

bool decodeEscape(const std::string& line, size_t& at, TextKind kind, std::string& bytes,
                  std::string& problem) {
    if (at + 1 >= line.size()) {
        problem = "a backslash ends the line (write \\\\ for a backslash)";
        return false;
    }
    const char what = line[at + 1];
    // From here at is behind the escape's letter, so the x case finds its first digit at line[at].
    at += 2;
    switch (what) {
        case '\\':
            bytes += '\\';
            return true;
        case 't':
            bytes += '\t';
            return true;
        case 's':
            bytes += ' ';
            return true;
        case 'r':
            bytes += '\r';
            return true;
        case 'n':
            bytes += '\n';
            return true;
        case 'x': {
            // Both digits must be there: for "\x4" at the end of the line, at + 1 equals the size
            // and high becomes -1. A negative high also keeps line[at + 1] from being read.
            const int high = at + 1 < line.size() ? hexValue(line[at]) : -1;
            const int low = high >= 0 ? hexValue(line[at + 1]) : -1;
            if (low < 0) {
                problem = "\\x needs two hexadecimal digits";
                return false;
            }
            if (high == 0 && low == 0) {
                problem = "a text cannot hold a zero byte";
                return false;
            }
            bytes += static_cast<char>(high * 16 + low);
            at += 2;
            return true;
        }
        // In a plain text an at sign has no special meaning, so its escape is refused there as
        // unknown.
        case '@':
            if (kind == TextKind::Rule) {
                bytes += '@';
                return true;
            }
            break;
        default:
            break;
    }
    problem = std::string("unknown escape \\") + what + " (write \\\\ for a backslash)";
    return false;
}

// @name or @name=answer, the answer a name or a number.
bool decodeReference(const std::string& line, size_t& at, const ReferenceLookup& lookup, std::string& bytes,
                     std::string& problem) {
    size_t end = at + 1;
    if (end >= line.size() || !isNameStart(line[end])) {
        problem = "@ must begin a name (write \\@ for an at sign)";
        return false;
    }
    while (end < line.size() && isNameCharacter(line[end])) ++end;
    const std::string_view name(line.data() + at + 1, end - at - 1);
    std::string_view answer;
    // The equals sign belongs to the reference only when a name character follows. "@size=2" gives
    // the name size and the answer 2, while in "@size= 2" the reference ends before the sign,
    // which stays as text.
    if (end + 1 < line.size() && line[end] == '=' && isNameCharacter(line[end + 1])) {
        const size_t answerStart = end + 1;
        end = answerStart;
        while (end < line.size() && isNameCharacter(line[end])) ++end;
        answer = std::string_view(line.data() + answerStart, end - answerStart);
    }
    const std::optional<std::string> reference = lookup(name, answer, false, problem);
    if (!reference) return false;
    bytes += *reference;
    at = end;
    return true;
}

}  // namespace

// Only ASCII counts, whatever the locale. The bytes of a longer UTF-8 character are all 0x80 or
// above, so a name cannot end inside one.
bool isNameStart(char c) {
    return isAsciiLetter(c) || c == '_';
}

bool isNameCharacter(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9');
}

std::string encodeTextLine(std::string_view bytes, TextKind kind) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Only the outermost space at each end is escaped, which is enough to protect those
        // further in: two spaces before "a" become "\s a". A text of one space becomes "\s".
        const bool atAnEnd = i == 0 || i + 1 == bytes.size();
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == ' ' && atAnEnd) {
            out += "\\s";
        } else if (byte == '@' && kind == TextKind::Rule) {
            out += "\\@";
        } else if (byte < 0x20 || byte == 0x7F) {
            appendHex(out, byte);
        } else if (const std::optional<char32_t> c = characterOfWindows1252(byte)) {
            // The character may take several bytes in UTF-8. A byte that has no character in
            // Windows-1252 is written as \xHH below, so that it still comes back.
            appendUtf8(out, *c);
        } else {
            appendHex(out, byte);
        }
    }
    return out;
}

namespace {

// A word of a rule: question=answer without the at sign when the question
// has that name, otherwise the word as it is.
bool decodeWord(const std::string& line, size_t& at, const ReferenceLookup& lookup, std::string& bytes,
                std::string& problem) {
    size_t end = at;
    while (end < line.size() && isNameCharacter(line[end])) ++end;
    if (end + 1 < line.size() && line[end] == '=' && isNameCharacter(line[end + 1])) {
        size_t answerEnd = end + 1;
        while (answerEnd < line.size() && isNameCharacter(line[answerEnd])) ++answerEnd;
        const std::string_view name(line.data() + at, end - at);
        const std::string_view answer(line.data() + end + 1, answerEnd - end - 1);
        // Here lookup is told that the word is bare, so an unknown name is no error. For "size=2"
        // the name is size, the answer is 2, and at ends up behind the 2.
        if (const std::optional<std::string> reference = lookup(name, answer, true, problem)) {
            bytes += *reference;
            at = answerEnd;
            return true;
        }
        // An empty problem is what tells an ordinary word from a failed reference, so problem must
        // be empty when the decoding starts.
        if (!problem.empty()) return false;
    }
    // Only the part before the equals sign is copied. In "a=b=c", when a is no question, b=c
    // therefore still gets its own try as a reference.
    bytes.append(line, at, end - at);
    at = end;
    return true;
}

}  // namespace

// Appends to bytes and offsets without clearing them, so several lines can be gathered in one
// text. Offsets count from the start of each line. After a failure bytes keeps what was decoded
// before it.
bool decodeTextLine(std::string_view view, TextKind kind, const ReferenceLookup& lookup, std::string& bytes,
                    std::string& problem, std::vector<int>* offsets) {
    const std::string line(view);
    size_t at = 0;
    while (at < line.size()) {
        const size_t from = at;
        const size_t before = bytes.size();
        bool decoded = false;
        if (line[at] == '\\') {
            decoded = decodeEscape(line, at, kind, bytes, problem);
        } else if (line[at] == '@' && kind == TextKind::Rule) {
            decoded = decodeReference(line, at, lookup, bytes, problem);
        } else if (kind == TextKind::Rule && isNameStart(line[at]) &&
                   (at == 0 || !isNameCharacter(line[at - 1]))) {
            decoded = decodeWord(line, at, lookup, bytes, problem);
        } else {
            decoded = decodeCharacter(line, at, bytes, problem);
        }
        if (!decoded) return false;
        // All bytes of one step get the offset where the step began. The line "a\tb", with the tab
        // written as an escape, gives 0, 1, 3, and a reference gives the offset of its at sign for
        // every byte it brings.
        if (offsets != nullptr)
            offsets->resize(offsets->size() + (bytes.size() - before), static_cast<int>(from));
    }
    return true;
}

}  // namespace infero
