#include "rules/ruletext.h"

#include <algorithm>

#include "rules/rule_number.h"

namespace infero {

namespace {

char lowered(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The copy the parts are searched in: A to Z in lower case, line feeds and
// tabs as blanks; every position is that of the stored text.
std::string searchCopy(const std::string& text) {
    std::string copy = text;
    for (char& c : copy) c = (c == '\n' || c == '\t') ? ' ' : lowered(c);
    return copy;
}

std::string numberAfterThen(const std::string& stored) {
    std::string part;
    for (char c : stored) part += lowered(c);
    const size_t dot = part.rfind('.');
    if (dot != std::string::npos) part.resize(dot);
    const size_t d = part.find('d');
    if (d == std::string::npos) return "?";
    const int16_t n = readRuleNumber(part.c_str() + d + 1);
    return n >= 1 ? std::to_string(n) : "?";
}

// A line break cut in half by the search (a line feed read as the blank in
// front of "then") leaves a carriage return that no field can show.
void dropLoneCarriageReturn(std::string& text) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
}

}  // namespace

RuleFields splitRuleText(const char* text) {
    if (text == nullptr) return {};
    const std::string stored = text;
    const std::string copy = searchCopy(stored);
    const size_t then = copy.find(" then ");
    const size_t end = then == std::string::npos ? stored.size() : then;
    // The blank of " then " may be the one of "if ": «if then d2» has an empty condition.
    const size_t ifAt = copy.substr(0, end + 1).find("if ");
    const size_t start = ifAt == std::string::npos ? 0 : std::min(ifAt + 3, end);
    RuleFields fields;
    fields.ifText = stored.substr(start, end - start);
    dropLoneCarriageReturn(fields.ifText);
    fields.thenText = then == std::string::npos ? "?" : numberAfterThen(stored.substr(then + 5));
    return fields;
}

std::string thenNumber(const std::string& thenText) {
    std::string lower;
    for (char c : thenText) lower += lowered(c);
    const size_t d = lower.find('d');
    const int16_t n = readRuleNumber(d == std::string::npos ? lower.c_str() : lower.c_str() + d + 1);
    return n >= 1 ? std::to_string(n) : "?";
}

std::string joinRuleText(const std::string& ifText, const std::string& thenText) {
    return "IF " + ifText + " THEN D" + thenNumber(thenText);
}

bool ifTextSurvivesJoining(const std::string& ifText) {
    return splitRuleText(joinRuleText(ifText, "1").c_str()).ifText == ifText;
}

}  // namespace infero
