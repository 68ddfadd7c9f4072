// The lint: the mistakes of a model found before it is consulted. What it
// reports and how it decides is described in docs/lint.md.
#pragma once

#include <string>
#include <vector>

namespace infero {

enum class LintSeverity {
    Warning,  // the model can be consulted, but probably not as meant
    Error     // a consultation would fail on it, or the rule does not compile
};

// What a finding is about: a rule, a decision, a question, or the whole model.
enum class LintSubject { Rule, Decision, Question, Model };

struct LintFinding {
    LintSubject subject;
    int number;  // of the rule, decision or question, from 1; 0 for the model
    LintSeverity severity;
    int column;  // in the rule text, from 1; 0 when the finding has no place in it
    std::string message;
};

// The findings of one rule of the model in memory (index from 0), as the
// rule's text stands now: compiling it, how the compiler reads it, its
// references and its own decision in its IF part. Changes nothing in
// the model: the rule's compiled fields and errorText stay as they were.
// Quick enough to run on every edit of a rule.
std::vector<LintFinding> lintRule(int ruleIndex);

// The same for a text that is to become rule ruleIndex's text (the Builder's
// field before it is stored).
std::vector<LintFinding> lintRuleText(int ruleIndex, const char* text);

// Every finding of the model in memory: each rule's, then decisions no rule
// concludes, questions and answers no rule uses, circles through several
// rules, and rules that duplicate or are subsumed by another. Rules first, in
// rule order; then decisions, questions and the model.
std::vector<LintFinding> lintModel();

}  // namespace infero
