// Where the parentheses and the operator words of a condition stand, found in
// one pass before it is parsed, so that each parse step looks up what it would
// otherwise search its whole operand text for. Parsing splits the condition
// into nested operand texts and searches each of them again at every level;
// with the index that work no longer grows with the operand's length.
//
// The index is built on the condition as it stands before parsing. Parsing
// changes the text in two ways only, and every lookup gives the answer for the
// text as it stands at the time:
// - a terminator cut at a separator, which ends an operand text; lookups take
//   the end of their operand text;
// - a pair of parentheses around a whole operand text overwritten with spaces.
//   A "(" and its own ")" with a balanced text between them, so removing them
//   changes no other match; and they lie in the spaces before or after the
//   words of every operand text that still holds them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "rules/operand_text.h"

namespace infero {

enum class SeparatorWord : uint8_t { Or, And };

class ConditionIndex {
public:
    // " or " or " and ".
    static std::string_view separatorText(SeparatorWord word);

    // Indexes the text in [begin, end); the text stays where it is.
    void build(char* begin, const char* end);

    // Count of "(" less count of ")" in [begin, end) as built. For a range that
    // starts and ends with a character other than a space, this is also the
    // count now: no removed parenthesis lies inside such a range.
    int parenthesisBalance(const char* begin, const char* end) const;
    // The ")" that brings the count of parentheses, started at the "(" at open,
    // back to 0 before end; null when end comes first.
    char* matchingParenthesis(const char* open, const char* end) const;
    // The first "(" in [begin, end); null when there is none.
    char* firstOpening(const char* begin, const char* end) const;
    // The first separator (" or " or " and ") that lies whole in [begin, end); null when there is none.
    char* firstSeparator(const char* begin, const char* end, SeparatorWord word) const;

private:
    int offset(const char* at) const { return static_cast<int>(at - base_); }

    char* base_ = nullptr;
    // balanceFrom_[i]: "(" less ")" from i to the end.
    std::vector<int> balanceFrom_;
    // matches_[i]: for a "(" at i, where its ")" stands; -1 without one.
    std::vector<int> matches_;
    // next...[i]: the first place at or after i where the thing could stand;
    // the text's length when there is none.
    std::vector<int> nextOpening_;
    std::vector<int> nextSeparator_[2];
    std::vector<int> closings_;  // while building: the ")" not matched yet
};

// The lookups run several times for every operator of every rule, so they are inline.

inline std::string_view ConditionIndex::separatorText(SeparatorWord word) {
    return word == SeparatorWord::Or ? " or " : " and ";
}

inline int ConditionIndex::parenthesisBalance(const char* begin, const char* end) const {
    return balanceFrom_[offset(begin)] - balanceFrom_[offset(end)];
}

inline char* ConditionIndex::matchingParenthesis(const char* open, const char* end) const {
    const int close = matches_[offset(open)];
    return close >= 0 && close < offset(end) ? base_ + close : nullptr;
}

inline char* ConditionIndex::firstOpening(const char* begin, const char* end) const {
    // A place that held a "(" holds one still unless its pair was removed.
    for (int at = nextOpening_[offset(begin)]; at < offset(end); at = nextOpening_[at + 1]) {
        if (base_[at] == '(') return base_ + at;
    }
    return nullptr;
}

inline char* ConditionIndex::firstSeparator(const char* begin, const char* end, SeparatorWord word) const {
    const std::string_view separator = separatorText(word);
    const std::vector<int>& next = nextSeparator_[static_cast<int>(word)];
    const int lastStart = offset(end) - static_cast<int>(separator.size());
    for (int at = next[offset(begin)]; at <= lastStart; at = next[at + 1]) {
        if (startsWith(base_ + at, separator)) return base_ + at;
    }
    return nullptr;
}

}  // namespace infero
