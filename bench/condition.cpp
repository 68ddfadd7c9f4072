/*
 * Builds condition trees and writes them out in three notations: rule text, a Prolog body and the
 * postfix code expected from the compiler. Callers make leaves with answerIs and decisionReached
 * and join them with both, either and negation; each output then comes from its own recursive walk
 * over the tree. The walks take operands left to right, so the literals come in the same order in
 * all three.
 */
#include "condition.h"

#include <utility>

namespace infero {

Condition answerIs(int question, int answer) {
    Condition leaf;
    leaf.kind = Condition::Kind::Answer;
    leaf.question = question;
    leaf.answer = answer;
    return leaf;
}

Condition decisionReached(int decision) {
    Condition leaf;
    leaf.kind = Condition::Kind::Decision;
    leaf.decision = decision;
    return leaf;
}

namespace {

// And and Or need exactly two operands and Not exactly one: the walks index operands without
// looking at its size.
Condition node(Condition::Kind kind, std::vector<Condition> operands) {
    Condition result;
    result.kind = kind;
    result.operands = std::move(operands);
    return result;
}

bool isLeaf(const Condition& condition) {
    return condition.kind == Condition::Kind::Answer || condition.kind == Condition::Kind::Decision;
}

// Declared ahead because operandText and infixText call each other.
std::string infixText(const Condition& condition);

// The compiler splits at the first " and " or " or " outside the first
// parenthesised group only, so every compound operand gets its own pair.
std::string operandText(const Condition& operand) {
    const std::string text = infixText(operand);
    return isLeaf(operand) ? text : "(" + text + ")";
}

// An And of (d2 or d3) with q1a1 gives "(d2 or d3) and q1a1": the compound operand is wrapped, the
// leaf is not, and the outermost condition gets no parentheses.
std::string infixText(const Condition& condition) {
    switch (condition.kind) {
        case Condition::Kind::Answer:
            return "q" + std::to_string(condition.question) + "a" + std::to_string(condition.answer);
        case Condition::Kind::Decision:
            return "d" + std::to_string(condition.decision);
        case Condition::Kind::And:
            return operandText(condition.operands[0]) + " and " + operandText(condition.operands[1]);
        case Condition::Kind::Or:
            return operandText(condition.operands[0]) + " or " + operandText(condition.operands[1]);
        case Condition::Kind::Not:
            return "not " + operandText(condition.operands[0]);
    }
    return {};
}

// Operands go before their operator, and a literal becomes kLiteral plus the index of its row.
// "(d2 or d3) and q1a1" gives code 10 11 1 12 0 over the rows (0, 0, 2), (0, 0, 3) and (1, 1, 0).
void appendPostfix(const Condition& condition, Postfix& postfix) {
    constexpr int16_t kAnd = 0;
    constexpr int16_t kOr = 1;
    constexpr int16_t kNot = 2;
    constexpr int16_t kLiteral = 10;
    switch (condition.kind) {
        case Condition::Kind::Answer:
        case Condition::Kind::Decision:
            // The token must be pushed before the row, while rows.size() is still the index the
            // new row will get. A literal that occurs twice gets two rows.
            postfix.code.push_back(static_cast<int16_t>(kLiteral + postfix.rows.size()));
            postfix.rows.push_back({static_cast<int16_t>(condition.question),
                                    static_cast<int16_t>(condition.answer),
                                    static_cast<int16_t>(condition.decision)});
            return;
        case Condition::Kind::And:
        case Condition::Kind::Or:
            appendPostfix(condition.operands[0], postfix);
            appendPostfix(condition.operands[1], postfix);
            postfix.code.push_back(condition.kind == Condition::Kind::And ? kAnd : kOr);
            return;
        case Condition::Kind::Not:
            appendPostfix(condition.operands[0], postfix);
            postfix.code.push_back(kNot);
            return;
    }
}

}  // namespace

Condition both(Condition left, Condition right) {
    return node(Condition::Kind::And, {std::move(left), std::move(right)});
}

Condition either(Condition left, Condition right) {
    return node(Condition::Kind::Or, {std::move(left), std::move(right)});
}

Condition negation(Condition operand) {
    return node(Condition::Kind::Not, {std::move(operand)});
}

std::string ruleText(const Condition& condition, int thenDecision) {
    return "IF " + infixText(condition) + " THEN D" + std::to_string(thenDecision);
}

std::string prologBody(const Condition& condition) {
    switch (condition.kind) {
        case Condition::Kind::Answer:
            return "answer(" + std::to_string(condition.question) + ", " + std::to_string(condition.answer) +
                   ")";
        case Condition::Kind::Decision:
            return "d(" + std::to_string(condition.decision) + ")";
        case Condition::Kind::And:
            // Each pair is parenthesised, so the grouping does not depend on Prolog's operator
            // priorities.
            return "(" + prologBody(condition.operands[0]) + ", " + prologBody(condition.operands[1]) + ")";
        case Condition::Kind::Or:
            return "(" + prologBody(condition.operands[0]) + " ; " + prologBody(condition.operands[1]) + ")";
        case Condition::Kind::Not:
            // The space keeps a following parenthesis from opening an argument list: \+(a, b)
            // would be a term with two arguments.
            return "\\+ " + prologBody(condition.operands[0]);
    }
    return {};
}

Postfix postfixOf(const Condition& condition) {
    Postfix postfix;
    appendPostfix(condition, postfix);
    return postfix;
}

}  // namespace infero
