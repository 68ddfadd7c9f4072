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
bool mayBecomeSpace(char c) {
    return c == ' ' || c == '(' || c == ')';
}

bool mayBecomeSeparator(const char* at, const char* end, std::string_view separator) {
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
    int* balanceFrom = balanceFrom_.data();
    int* matches = matches_.data();
    int* nextOpening = nextOpening_.data();
    int* nextOr = nextSeparator_[static_cast<int>(SeparatorWord::Or)].data();
    int* nextAnd = nextSeparator_[static_cast<int>(SeparatorWord::And)].data();

    // One pass from the end. The pairs found from the end are the pairs that a
    // count started at each "(" finds: a "(" and a ")" with a balanced text
    // between them, whichever way it is read.
    closings_.clear();
    balanceFrom[length] = 0;
    nextOpening[length] = nextOr[length] = nextAnd[length] = length;
    for (int at = length - 1; at >= 0; --at) {
        const char c = begin[at];
        balanceFrom[at] = balanceFrom[at + 1];
        nextOpening[at] = nextOpening[at + 1];
        nextOr[at] = nextOr[at + 1];
        nextAnd[at] = nextAnd[at + 1];
        if (!mayBecomeSpace(c)) continue;
        if (c == '(') {
            ++balanceFrom[at];
            nextOpening[at] = at;
            // A "(" with no ")" left after it has no match.
            matches[at] = closings_.empty() ? -1 : closings_.back();
            if (!closings_.empty()) closings_.pop_back();
        } else if (c == ')') {
            --balanceFrom[at];
            closings_.push_back(at);
        }
        if (mayBecomeSeparator(begin + at, end, separatorText(SeparatorWord::Or))) nextOr[at] = at;
        if (mayBecomeSeparator(begin + at, end, separatorText(SeparatorWord::And))) nextAnd[at] = at;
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
