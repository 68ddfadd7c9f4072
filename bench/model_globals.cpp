/*
 * Moves a BenchModel into the program's globals and checks what the compiler makes of its rules.
 * installBenchModel builds a KnowledgeBase of texts and record arrays and installs it;
 * compiledAsWritten then compiles each global rule and compares the result with the postfix
 * derived from the condition tree. They must be called in that order with the same model, as the
 * check pairs rules by index.
 */
#include "model_globals.h"

#include "kb/blocks.h"
#include "kb/model.h"
#include "rules/compiler.h"

namespace infero {

namespace {

template <typename Record>
Record* recordArray(int count) {
    return static_cast<Record*>(allocBlock(count, static_cast<int32_t>(sizeof(Record))));
}

std::string answerText(const BenchModel& model, int answer) {
    // Answer 1 has to be Yes, because chainModel answers 1 throughout and means Yes.
    if (model.answersPerQuestion == 2) return answer == 1 ? "Yes" : "No";
    return "Answer " + std::to_string(answer);
}

void fillQuestion(Question& question, const BenchModel& model, int number) {
    question.text = newText(("Question " + std::to_string(number) + "?").c_str());
    question.why = newText(("Question " + std::to_string(number) + " tells the rules apart.").c_str());
    question.answerCount = static_cast<int16_t>(model.answersPerQuestion);
    question.answers = recordArray<char*>(model.answersPerQuestion);
    for (int a = 1; a <= model.answersPerQuestion; ++a)
        question.answers[a - 1] = newText(answerText(model, a).c_str());
}

// Each number brings its own leading space, as in " 10 11 0", so the message around it adds none.
std::string codeText(const int16_t* code, size_t length) {
    std::string text;
    for (size_t t = 0; t < length; ++t) text += " " + std::to_string(code[t]);
    return text;
}

bool sameRows(const Rule& rule, const Postfix& expected) {
    // Equal counts come first, or the loop could read past the end of the expected rows.
    if (rule.literalCount != static_cast<int16_t>(expected.rows.size())) return false;
    for (int k = 0; k < rule.literalCount; ++k) {
        const auto& row = expected.rows[static_cast<size_t>(k)];
        if (rule.litQuestion[k] != row[0] || rule.litAnswer[k] != row[1] || rule.litDecision[k] != row[2])
            return false;
    }
    return true;
}

bool sameCode(const Rule& rule, const Postfix& expected) {
    if (rule.codeLength != static_cast<int16_t>(expected.code.size())) return false;
    for (int t = 0; t < rule.codeLength; ++t)
        if (rule.code[t] != expected.code[static_cast<size_t>(t)]) return false;
    return true;
}

}  // namespace

void installBenchModel(const BenchModel& model) {
    KnowledgeBase kb;
    kb.contextText = newText(model.context.c_str());
    // Counts are stored in 16 bits, so a model must stay within kMostRecords: 6553 decisions with
    // five rules each make 32765.
    kb.decisionCount = static_cast<int16_t>(model.decisionCount);
    kb.decisions = recordArray<Decision>(model.decisionCount);
    for (int n = 1; n <= model.decisionCount; ++n)
        kb.decisions[n - 1].text = newText(("Conclusion " + std::to_string(n)).c_str());
    kb.questionCount = static_cast<int16_t>(model.questionCount);
    kb.questions = recordArray<Question>(model.questionCount);
    for (int q = 1; q <= model.questionCount; ++q) fillQuestion(kb.questions[q - 1], model, q);
    kb.ruleCount = static_cast<int16_t>(model.rules.size());
    kb.rules = recordArray<Rule>(static_cast<int>(model.rules.size()));
    for (size_t r = 0; r < model.rules.size(); ++r) {
        const BenchRule& rule = model.rules[r];
        kb.rules[r].text = newText(ruleText(rule.condition, rule.thenDecision).c_str());
        kb.rules[r].why = newText("");
    }
    installModel(kb);
}

bool compiledAsWritten(const BenchModel& model, std::string& problem) {
    for (size_t r = 0; r < model.rules.size(); ++r) {
        Rule& rule = rules[r];
        const std::string name = "rule " + std::to_string(r + 1) + " (" + rule.text + ")";
        // The compiled form stays in the rule, so success leaves the model's rules compiled in the
        // globals.
        if (compileRule(rule) == 0) {
            problem = name + " does not compile: " + errorText;
            return false;
        }
        const Postfix expected = postfixOf(model.rules[r].condition);
        // Code holds only row indices: "d2 and d3" and "d4 and d5" both give 10 11 0. The rows
        // tell them apart, and the THEN decision is in neither.
        if (!sameCode(rule, expected) || !sameRows(rule, expected) ||
            rule.thenDecision != model.rules[r].thenDecision) {
            problem = name + " compiles to" + codeText(rule.code, static_cast<size_t>(rule.codeLength)) +
                      ", not" + codeText(expected.code.data(), expected.code.size());
            return false;
        }
    }
    return true;
}

}  // namespace infero
