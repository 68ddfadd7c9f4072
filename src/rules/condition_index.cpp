#include "rules/condition_index.h"

#include <string_view>

#include "rules/operand_text.h"

namespace infero {

namespace {

constexpr std::string_view kSeparators[] = {" or ", " and "};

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

std::string_view ConditionIndex::separatorText(SeparatorWord word) {
    return kSeparators[static_cast<int>(word)];
}

void ConditionIndex::build(char* begin, const char* end) {
    base_ = begin;
    const int length = offset(end);
    balance_.resize(static_cast<size_t>(length) + 1);
    matches_.resize(static_cast<size_t>(length));
    openings_.clear();
    balance_[0] = 0;
    for (int at = 0; at < length; ++at) {
        int step = 0;
        if (begin[at] == '(') {
            step = 1;
            matches_[at] = -1;
            openings_.push_back(at);
        } else if (begin[at] == ')') {
            step = -1;
            // A ")" with no "(" open before it closes nothing.
            if (!openings_.empty()) {
                matches_[openings_.back()] = at;
                openings_.pop_back();
            }
        }
        balance_[at + 1] = balance_[at] + step;
    }

    nextOpening_.resize(static_cast<size_t>(length) + 1);
    for (std::vector<int>& next : nextSeparator_) next.resize(static_cast<size_t>(length) + 1);
    nextOpening_[length] = length;
    for (std::vector<int>& next : nextSeparator_) next[length] = length;
    for (int at = length - 1; at >= 0; --at) {
        nextOpening_[at] = begin[at] == '(' ? at : nextOpening_[at + 1];
        for (int word = 0; word < 2; ++word) {
            std::vector<int>& next = nextSeparator_[word];
            next[at] = mayBecomeSeparator(begin + at, end, kSeparators[word]) ? at : next[at + 1];
        }
    }
}

int ConditionIndex::parenthesisBalance(const char* begin, const char* end) const {
    return balance_[offset(end)] - balance_[offset(begin)];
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
