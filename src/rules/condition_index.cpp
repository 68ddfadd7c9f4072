#include "rules/condition_index.h"

#include <string_view>

#include "rules/operand_text.h"

namespace infero {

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

}  // namespace infero
