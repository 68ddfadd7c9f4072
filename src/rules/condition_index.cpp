#include "rules/condition_index.h"

#include <string_view>

#include "rules/operand_text.h"

namespace infero {

namespace {

constexpr std::string_view kSeparators[] = {" or ", " and "};

}  // namespace

std::string_view ConditionIndex::separatorText(SeparatorWord word) {
    return kSeparators[static_cast<int>(word)];
}

namespace {

// A separator's spaces may stand where a parenthesis is now and a space later.
inline bool mayBecomeSpace(char c) {
    return c == ' ' || c == '(' || c == ')';
}

inline bool mayBecomeSeparator(const char* at, const char* end, std::string_view separator) {
    const size_t length = separator.size();
    return static_cast<size_t>(end - at) >= length && at[1] == separator[1] && mayBecomeSpace(at[0]) &&
           mayBecomeSpace(at[length - 1]) && startsWith(at + 1, separator.substr(1, length - 2));
}

}  // namespace

void ConditionIndex::build(char* begin, const char* end) {
    base_ = begin;
    const int length = offset(end);
    const size_t places = static_cast<size_t>(length) + 1;
    balanceFrom_.resize(places);
    matches_.resize(places);
    nextOpening_.resize(places);
    for (std::vector<int>& next : nextSeparator_) next.resize(places);
    closings_.resize(places);
    int* balanceFrom = balanceFrom_.data();
    int* matches = matches_.data();
    int* nextOpening = nextOpening_.data();
    int* nextOr = nextSeparator_[static_cast<int>(SeparatorWord::Or)].data();
    int* nextAnd = nextSeparator_[static_cast<int>(SeparatorWord::And)].data();
    int* closings = closings_.data();

    // One pass from the end. The pairs found from the end are the pairs that a
    // count started at each "(" finds: a "(" and a ")" with a balanced text
    // between them, whichever way it is read.
    int openClosings = 0;
    int balance = 0;
    int opening = length;
    int orAt = length;
    int andAt = length;
    balanceFrom[length] = balance;
    nextOpening[length] = nextOr[length] = nextAnd[length] = length;
    for (int at = length - 1; at >= 0; --at) {
        const char c = begin[at];
        if (mayBecomeSpace(c)) {
            if (c == '(') {
                ++balance;
                opening = at;
                // A "(" with no ")" left after it has no match.
                matches[at] = openClosings == 0 ? -1 : closings[--openClosings];
            } else if (c == ')') {
                --balance;
                closings[openClosings++] = at;
            }
            if (mayBecomeSeparator(begin + at, end, separatorText(SeparatorWord::Or))) orAt = at;
            if (mayBecomeSeparator(begin + at, end, separatorText(SeparatorWord::And))) andAt = at;
        }
        balanceFrom[at] = balance;
        nextOpening[at] = opening;
        nextOr[at] = orAt;
        nextAnd[at] = andAt;
    }
}

int ConditionIndex::parenthesisBalance(const char* begin, const char* end) const {
    return balanceFrom_[offset(begin)] - balanceFrom_[offset(end)];
}

char* ConditionIndex::matchingParenthesis(const char* open, const char* end) const {
    const int close = matches_[offset(open)];
    return close >= 0 && close < offset(end) ? base_ + close : nullptr;
}

char* ConditionIndex::firstOpening(const char* begin, const char* end) const {
    // A place that held a "(" holds one still unless its pair was removed.
    for (int at = nextOpening_[offset(begin)]; at < offset(end); at = nextOpening_[at + 1]) {
        if (base_[at] == '(') return base_ + at;
    }
    return nullptr;
}

char* ConditionIndex::firstSeparator(const char* begin, const char* end, SeparatorWord word) const {
    const std::string_view separator = separatorText(word);
    const std::vector<int>& next = nextSeparator_[static_cast<int>(word)];
    const int lastStart = offset(end) - static_cast<int>(separator.size());
    for (int at = next[offset(begin)]; at <= lastStart; at = next[at + 1]) {
        if (startsWith(base_ + at, separator)) return base_ + at;
    }
    return nullptr;
}

}  // namespace infero
