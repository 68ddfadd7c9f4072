/*
 * Builds a consultation from fuzz bytes: an options byte, a length byte with that many script
 * bytes, and a model made from what remains. The top two option bits choose between two generators
 * and a file reader; each leaves its model in the globals, where the rules are then compiled. A
 * false result can still leave a model there, so the caller clears it either way. During the run
 * ScriptedUser takes one script byte per dialog.
 */
#include "consultation_input.h"

#include "engine/consultation.h"
#include "kb/blocks.h"
#include "kb/kbfile.h"
#include "kb/model.h"
#include "rules/compiler.h"

namespace infero::fuzz {

namespace {

// Stops at the first rule that fails or is too long, which leaves the later ones uncompiled.
bool compileEveryRule(int maxCodeLength) {
    for (int r = 0; r < ruleCount; ++r)
        if (compileRule(rules[r]) != 1 || rules[r].codeLength > maxCodeLength) return false;
    return true;
}

char* textFor(const char* prefix, int n) {
    return newText((prefix + std::to_string(n)).c_str());
}

void writeModel(InputReader& input, const ModelLimits& limits) {
    KnowledgeBase model;
    // The remainder plus one keeps a count between 1 and its limit: with a limit of 10, byte 23
    // gives 4.
    model.decisionCount = static_cast<int16_t>(1 + input.byte() % limits.decisions);
    model.questionCount = static_cast<int16_t>(1 + input.byte() % limits.questions);
    model.ruleCount = static_cast<int16_t>(1 + input.byte() % limits.rules);
    model.decisions = static_cast<Decision*>(allocBlock(model.decisionCount, sizeof(Decision)));
    for (int d = 0; d < model.decisionCount; ++d) model.decisions[d].text = textFor("D", d + 1);
    model.questions = static_cast<Question*>(allocBlock(model.questionCount, sizeof(Question)));
    for (int q = 0; q < model.questionCount; ++q) {
        Question& question = model.questions[q];
        question.text = textFor("Q", q + 1);
        question.answerCount = static_cast<int16_t>(1 + input.byte() % 4);
        question.answers = static_cast<char**>(allocBlock(question.answerCount, sizeof(char*)));
        for (int a = 0; a < question.answerCount; ++a) question.answers[a] = textFor("A", a + 1);
    }
    model.rules = static_cast<Rule*>(allocBlock(model.ruleCount, sizeof(Rule)));
    for (int r = 0; r < model.ruleCount; ++r)
        model.rules[r].text =
            newText(RuleWriter(input, model.decisionCount, model.questionCount).rule().c_str());
    installModel(model);
}

// Conditions of the benchmarks' kind: and, or and not nested up to three
// levels over four-answer questions and decisions a little further on, with
// now and then a decision anywhere, which closes circles of decisions (the
// shape of a consultation that once ran for hours with Decision Depth on).
class AheadConditionWriter {
public:
    AheadConditionWriter(InputReader& input, int decisions, int questions)
        : input_(input), decisions_(decisions), questions_(questions) {}

    // The shape byte is read even at depth 0, where a leaf ends the recursion whatever its value.
    std::string condition(int then, int depth) {
        const uint8_t shape = input_.byte();
        if (depth == 0 || shape % 4 == 0) return leaf(then);
        if (shape % 4 == 1) return "(not " + condition(then, depth - 1) + ")";
        const char* op = shape % 4 == 2 ? " and " : " or ";
        return "(" + condition(then, depth - 1) + op + condition(then, depth - 1) + ")";
    }

private:
    std::string leaf(int then) {
        const uint8_t pick = input_.byte();
        if (pick % 3 != 0)
            return "q" + std::to_string(1 + input_.word() % questions_) + "a" +
                   std::to_string(1 + input_.byte() % 4);
        int n = then + 1 + input_.byte() % 8;
        // Until here n lies one to eight places after then, and references that only point forward
        // cannot close a circle. A pick such as 3 or 27 swaps in any decision of the model, which
        // can.
        if (pick % 8 == 3) n = 1 + input_.byte() % decisions_;
        // A number past the last decision, or the rule's own, becomes a question. With 10
        // decisions, then = 9 and a distance byte of 4, n is 14, so a pick of 6 writes q1a3.
        if (n > decisions_ || n == then) return "q1a" + std::to_string(1 + pick % 4);
        return "d" + std::to_string(n);
    }

    InputReader& input_;
    int decisions_;
    int questions_;
};

void writeAheadModel(InputReader& input, const ModelLimits& limits) {
    KnowledgeBase model;
    // Gives 2 up to the limit, so limits.decisions must be at least 2 or the remainder would
    // divide by zero.
    model.decisionCount = static_cast<int16_t>(2 + input.byte() % (limits.decisions - 1));
    model.questionCount = static_cast<int16_t>(1 + input.word() % limits.questions);
    model.decisions = static_cast<Decision*>(allocBlock(model.decisionCount, sizeof(Decision)));
    for (int d = 0; d < model.decisionCount; ++d) model.decisions[d].text = textFor("D", d + 1);
    model.questions = static_cast<Question*>(allocBlock(model.questionCount, sizeof(Question)));
    for (int q = 0; q < model.questionCount; ++q) {
        Question& question = model.questions[q];
        question.text = textFor("Q", q + 1);
        question.answerCount = 4;
        question.answers = static_cast<char**>(allocBlock(question.answerCount, sizeof(char*)));
        for (int a = 0; a < question.answerCount; ++a) question.answers[a] = textFor("A", a + 1);
    }
    std::vector<std::string> texts;
    AheadConditionWriter writer(input, model.decisionCount, model.questionCount);
    // The differential target's plain steps take time exponential in the
    // nesting of shared sub-goals: its short conditions nest two levels.
    const int depth = limits.codeLength >= 64 ? 3 : 2;
    for (int d = 1; d <= model.decisionCount; ++d) {
        const int count = 1 + input.byte() % 2;
        // At the rule limit the remaining decisions get no rule: with 16 allowed and two for each
        // decision, d8 is the last to have any.
        for (int i = 0; i < count && static_cast<int>(texts.size()) < limits.rules; ++i)
            texts.push_back("if " + writer.condition(d, depth) + " then d" + std::to_string(d));
    }
    model.ruleCount = static_cast<int16_t>(texts.size());
    model.rules = static_cast<Rule*>(allocBlock(model.ruleCount, sizeof(Rule)));
    for (int r = 0; r < model.ruleCount; ++r) model.rules[r].text = newText(texts[r].c_str());
    installModel(model);
}

bool readModel(const std::string& file, const ModelLimits& limits) {
    if (file.size() > limits.fileBytes) return false;
    const std::string path = scratchPath("consult.rkb");
    writeFile(path, reinterpret_cast<const uint8_t*>(file.data()), file.size());
    if (readKnowledgeBase(path.c_str()) != 1) return false;
    // The counts are known only once the model is in the globals, so a model refused here stays
    // installed.
    return decisionCount <= limits.decisions && questionCount <= limits.questions &&
           ruleCount <= limits.rules;
}

}  // namespace

bool loadConsultation(InputReader& input, const ModelLimits& limits, ConsultationInput& consultation) {
    consultation.options = input.byte();
    consultation.script = input.bytes(input.byte());
    // Both bits are tested first, because 0xC0 would also pass the 0x80 test below.
    if ((consultation.options & 0xC0) == 0xC0) {
        writeAheadModel(input, limits);
    } else if (consultation.options & 0x80) {
        writeModel(input, limits);
    } else if (!readModel(input.rest(), limits)) {
        return false;
    }
    return compileEveryRule(limits.codeLength);
}

int16_t ScriptedUser::runQuestionDialog(int16_t q) {
    // The range check comes first because q - 1 indexes questions further down.
    if (q < 1 || q > questionCount) failCheck("asked a question that does not exist");
    if (!askedOnce_.insert(q).second) failCheck("asked the same question twice");
    if (questions[q - 1].answer != -1) failCheck("asked a question that was answered");
    recordQuestion(q);
    const Question& question = questions[q - 1];
    const uint8_t choice = next();
    // A question without answers still uses up a script byte, and must leave here before the
    // remainder divides by zero. Answers count from 1: choice 6 of four gives 1 + 2 = 3. 0xFE is
    // an ordinary choice here.
    if (choice == 0xFF || question.answerCount < 1) return -1;
    return static_cast<int16_t>(1 + choice % question.answerCount);
}

int16_t ScriptedUser::runDecisionDialog(int16_t n) {
    if (n < 1 || n > decisionCount) failCheck("announced a decision that does not exist");
    if (!announcedOnce_.insert(n).second) failCheck("announced the same decision twice");
    recordAnnouncement(n);
    return next() == 0xFE ? RESULT_STOPPED : 0;
}

uint8_t ScriptedUser::next() {
    // The script starts over when it runs out: with three bytes, the fifth turn reads the second
    // one (4 % 3 = 1). An empty script gives 0, which means the first answer and no stop.
    return script_.empty() ? 0 : static_cast<uint8_t>(script_[turn_++ % script_.size()]);
}

}  // namespace infero::fuzz
