// A rule condition as a tree, written out once as Infero rule text and once
// as the body of a Prolog clause, so that both programs state the same rule.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace infero {

struct Condition {
    enum class Kind { Answer, Decision, And, Or, Not };
    Kind kind = Kind::Answer;
    int question = 0;  // Answer: qNaM
    int answer = 0;
    int decision = 0;                 // Decision: dN
    std::vector<Condition> operands;  // And, Or: two; Not: one
};

Condition answerIs(int question, int answer);
Condition decisionReached(int decision);
Condition both(Condition left, Condition right);
Condition either(Condition left, Condition right);
Condition negation(Condition operand);

// "IF condition THEN Dn", as the Builder writes it.
std::string ruleText(const Condition& condition, int thenDecision);

// The body of "d(n) :- body.", with \+ for not.
std::string prologBody(const Condition& condition);

// What the rule compiler must make of ruleText: postfix tokens over literal
// rows of (question, answer, decision).
struct Postfix {
    std::vector<int16_t> code;
    std::vector<std::array<int16_t, 3>> rows;
};
Postfix postfixOf(const Condition& condition);

}  // namespace infero
