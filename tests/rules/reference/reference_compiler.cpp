/*
 * Compiles one IF/THEN rule text into postfix code plus one row for each literal. compileText
 * lowercases a private copy, finds both keywords and hands the condition to Compile, which cuts
 * that copy up in place. The OR level looks for a split first, then AND, then NOT, then a single
 * literal; both sides of a split start again at OR. Operands are emitted before their operator, so
 * "q1a2 and not d3" becomes 10, 11, 2, 0. The innermost failure sets the message, and its callers
 * only pass kFailed up.
 */
#include "reference_compiler.h"

#include <algorithm>
#include <cstring>

#include "kb/model.h"
#include "rules/rule_number.h"

namespace infero::reference {

namespace {

constexpr int kFailed = 1;
constexpr int kOk = 0;
// Caps the code, the rows and the nesting of parseOr alike. Operators use up the limit too, since
// they share the code list with the literals.
constexpr size_t kMaxTerms = 1000;
constexpr const char* kTooManyTerms = "Rule is too long: more than 1000 terms.";

// Wording and token of one binary operator, which lets OR and AND share parseLevel.
// danglingInGroup takes the place of dangling when the operand holds a '(' anywhere.
struct Level {
    const char* separator;
    const char* leading;
    const char* trailing;
    const char* lone;
    const char* dangling;
    const char* danglingInGroup;
    const char* emptySide;
    int16_t token;
    bool isOr;
};

const Level kOr = {" or ",
                   "or ",
                   " or",
                   "or",
                   "Or operator not given two operands.",
                   "OR operator not given two operands.",
                   "OR error",
                   1,
                   true};
const Level kAnd = {" and ",
                    "and ",
                    " and",
                    "and",
                    "AND operator not used properly.",
                    "AND operator not used properly.",
                    "Error with AND.",
                    0,
                    false};

struct Compile {
    CompiledText result;
    int depth = 0;

    int fail(const char* message) {
        setErrorText("%s", message);
        result.message = errorText;
        return kFailed;
    }

    int emit(int16_t token) {
        if (result.code.size() >= kMaxTerms) return fail(kTooManyTerms);
        result.code.push_back(token);
        return kOk;
    }

    int addRow(int16_t question, int16_t answer, int16_t decision) {
        if (result.rows.size() >= kMaxTerms) return fail(kTooManyTerms);
        result.rows.push_back({question, answer, decision});
        return kOk;
    }

    // Tokens 0, 1 and 2 are the operators; literals start at 10, so the third one gets 12 and
    // refers to rows[2]. Must run before addRow, because the row count is then the index of the
    // row about to be added.
    int emitLiteral() { return emit(static_cast<int16_t>(10 + result.rows.size())); }

    static bool blank(const char* text) {
        while (*text == ' ') ++text;
        return *text == '\0';
    }

    static char* matching(char* open) {
        int count = 0;
        for (char* c = open; *c != '\0'; ++c) {
            if (*c == '(') ++count;
            if (*c == ')' && --count == 0) return c;
        }
        return nullptr;
    }

    static bool hasLetterOrDigit(const char* text) {
        for (; *text != '\0'; ++text)
            if ((*text >= 'a' && *text <= 'z') || (*text >= '0' && *text <= '9')) return true;
        return false;
    }

    static bool begins(const char* text, const char* prefix) {
        return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
    }

    static bool ends(const char* text, const char* suffix) {
        const size_t length = std::strlen(text);
        const size_t suffixLength = std::strlen(suffix);
        return length >= suffixLength && std::strcmp(text + length - suffixLength, suffix) == 0;
    }

    // Refuses blank or unbalanced text, then blanks out one pair of parentheses if it encloses the
    // whole operand. "(d1) or (d2)" keeps its pairs, as the first closes before the end. Writing
    // blanks instead of removing characters keeps pointers into the text valid.
    int checkOperand(char* text) {
        if (blank(text)) return fail("Empty rule");
        int opening = 0;
        int closing = 0;
        for (const char* c = text == nullptr ? "" : text; *c != '\0'; ++c) {
            if (*c == '(') ++opening;
            if (*c == ')') ++closing;
        }
        if (opening > closing) return fail("Too many ('s.");
        if (closing > opening) return fail("Too many )'s.");
        char* open = text;
        while (*open == ' ') ++open;
        if (*open != '(') return kOk;
        char* close = matching(open);
        if (close != nullptr && blank(close + 1)) *open = *close = ' ';
        return kOk;
    }

    int parseOr(char* text) {
        // Bounds the recursion: depth counts the parseOr calls still open, not the calls made so
        // far.
        if (depth >= static_cast<int>(kMaxTerms)) return fail(kTooManyTerms);
        ++depth;
        const int outcome = parseLevel(text, kOr);
        --depth;
        return outcome;
    }

    int parseLevel(char* text, const Level& level) {
        if (checkOperand(text) != kOk) return kFailed;
        char* open = std::strchr(text, '(');
        char* separator = std::strstr(text, level.separator);
        char* split = nullptr;
        // A separator ahead of any '(' is the split itself, so "d1 or d2 or d3" nests to the
        // right: 10, 11, 12, 1, 1. An operator at the very edge of the text is refused first.
        if (open == nullptr || separator == nullptr || separator < open) {
            if (begins(text, level.leading) || ends(text, level.trailing) ||
                std::strcmp(text, level.lone) == 0)
                return fail(open == nullptr ? level.dangling : level.danglingInGroup);
            split = separator;
        } else {
            char* close = matching(open);
            // Equal counts do not prove pairing: ")( or d1" passes checkOperand, yet its '(' is
            // never closed.
            if (close == nullptr) return fail("this should never occur!");
            char* rest = close + 1;
            char* next = std::strstr(rest, level.separator);
            // The separator counts only if no second group opens before it. In "(d1) and (d2) or
            // d3" the OR level therefore finds no split, and the AND level divides the text first.
            if (next != nullptr && std::memchr(rest, '(', static_cast<size_t>(next - rest)) == nullptr)
                split = next;
        }
        if (split == nullptr) return level.isOr ? parseLevel(text, kAnd) : parseNot(text);
        char* right = split + std::strlen(level.separator);
        *split = '\0';
        if (!hasLetterOrDigit(text) || !hasLetterOrDigit(right)) return fail(level.emptySide);
        if (parseOr(text) != kOk || parseOr(right) != kOk) return kFailed;
        return emit(level.token);
    }

    int parseNot(char* text) {
        if (checkOperand(text) != kOk) return kFailed;
        char* word = text;
        while (*word == ' ') ++word;
        if (begins(word, "not ") || begins(word, "not(")) {
            // Skips three characters only, so the parenthesis of "not(d1)" stays in the operand.
            // AND and OR are split off by now: in "not d1 and d2" the NOT covers d1 alone.
            if (parseOr(word + 3) != kOk) return kFailed;
            return emit(2);
        }
        return parseLiteral(text);
    }

    int invalid(const char* variable) {
        setErrorText("%s is not a valid variable", variable);
        result.message = errorText;
        return kFailed;
    }

    int parseLiteral(char* text) {
        if (checkOperand(text) != kOk) return kFailed;
        // "(((())))" gets this far: the OR, AND and NOT steps each strip one pair, and the
        // checkOperand call above strips the fourth.
        if (blank(text)) return fail("missing variable");
        char* end = text + std::strlen(text);
        while (end > text && end[-1] == ' ') --end;
        *end = '\0';
        while (*text == ' ') ++text;
        const char* d = std::strchr(text, 'd');
        const char* q = std::strchr(text, 'q');
        const char* a = std::strchr(text, 'a');
        if (d != nullptr) {
            if (q != nullptr || a != nullptr) return invalid(text);
            if (emitLiteral() != kOk) return kFailed;
            return addRow(0, 0, readRuleNumber(d + 1));
        }
        if (q == nullptr || a == nullptr) return invalid(text);
        if (emitLiteral() != kOk) return kFailed;
        return addRow(readRuleNumber(q + 1), readRuleNumber(a + 1), 0);
    }
};

}  // namespace

CompiledText compileText(const char* text) {
    // The leading blank lets a text that begins with IF match " if ".
    std::string copy = " ";
    for (const char* c = text == nullptr ? "" : text; *c != '\0'; ++c)
        copy += (*c >= 'A' && *c <= 'Z') ? char(*c - 'A' + 'a') : *c;
    Compile compile;
    char* ifWord = std::strstr(copy.data(), " if ");
    if (ifWord == nullptr) {
        compile.fail("IF missing");
        return compile.result;
    }
    char* thenWord = std::strstr(ifWord + 3, " then ");
    if (thenWord == nullptr) {
        compile.fail("THEN missing");
        return compile.result;
    }
    // In "if then d2" both keywords share one blank, so thenWord lies before ifWord + 4. Taking
    // the smaller pointer makes the condition empty instead of starting it past its terminator.
    char* condition = std::min(ifWord + 4, thenWord);
    char* thenPart = thenWord + 6;
    *thenWord = '\0';
    if (compile.parseOr(condition) != kOk) {
        // Literals parsed before the failure are dropped, because comparing two CompiledText
        // values includes code and rows.
        compile.result.code.clear();
        compile.result.rows.clear();
        return compile.result;
    }
    const char* decision = std::strchr(thenPart, 'd');
    if (decision == nullptr) {
        compile.fail("decision missing");
        compile.result.code.clear();
        compile.result.rows.clear();
        return compile.result;
    }
    compile.result.compiled = true;
    compile.result.thenDecision = readRuleNumber(decision + 1);
    return compile.result;
}

}  // namespace infero::reference
