// A whole consultation of any model: options, a script of answers and stops,
// then the bytes of a knowledge base file or, when the options byte says so,
// a model written with the rule language's own words (which mutation of a
// file's length-prefixed texts rarely finds). Whatever the model, the run ends
// with a known result code and a finished trail, asks each question and
// announces each decision at most once, and leaves the model's texts alone.
// What it settles must agree with the rules: a reached decision's rule holds
// under the answers given, and every rule of a decision not reached fails.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/consultation.h"
#include "engine/exchanges.h"
#include "engine/trail.h"
#include "fuzz_support.h"
#include "kb/blocks.h"
#include "kb/kbfile.h"
#include "kb/model.h"
#include "rules/compiler.h"

using namespace infero;
using namespace infero::fuzz;

namespace {

// Bounds on the model a run accepts, so that one input stays cheap.
constexpr size_t kMaxFileBytes = 16 * 1024;
constexpr int kMaxDecisions = 64;
constexpr int kMaxQuestions = 64;
constexpr int kMaxRules = 128;

class ScriptedUser : public ConsultationExchanges {
public:
    explicit ScriptedUser(std::string script) : script_(std::move(script)) {}

    int16_t runQuestionDialog(int16_t q) override {
        if (q < 1 || q > questionCount) failCheck("asked a question that does not exist");
        if (!asked_.insert(q).second) failCheck("asked the same question twice");
        if (questions[q - 1].answer != -1) failCheck("asked a question that was answered");
        const Question& question = questions[q - 1];
        const uint8_t choice = next();
        if (choice == 0xFF || question.answerCount < 1) return -1;
        return static_cast<int16_t>(1 + choice % question.answerCount);
    }

    int16_t runDecisionDialog(int16_t n) override {
        if (n < 1 || n > decisionCount) failCheck("announced a decision that does not exist");
        if (!announced_.insert(n).second) failCheck("announced the same decision twice");
        return next() == 0xFE ? RESULT_STOPPED : 0;
    }

private:
    uint8_t next() { return script_.empty() ? 0 : static_cast<uint8_t>(script_[turn_++ % script_.size()]); }

    std::string script_;
    size_t turn_ = 0;
    std::set<int16_t> asked_;
    std::set<int16_t> announced_;
};

bool compileEveryRule() {
    for (int r = 0; r < ruleCount; ++r)
        if (compileRule(rules[r]) != 1) return false;
    return true;
}

char* textFor(const char* prefix, int n) {
    return newText((prefix + std::to_string(n)).c_str());
}

bool writeModel(InputReader& input) {
    KnowledgeBase model;
    model.decisionCount = static_cast<int16_t>(1 + input.byte() % 16);
    model.questionCount = static_cast<int16_t>(1 + input.byte() % 12);
    model.ruleCount = static_cast<int16_t>(1 + input.byte() % 32);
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
    return compileEveryRule();
}

bool loadModel(const std::string& file) {
    if (file.size() > kMaxFileBytes) return false;
    const std::string path = scratchPath("consult.rkb");
    writeFile(path, reinterpret_cast<const uint8_t*>(file.data()), file.size());
    if (readKnowledgeBase(path.c_str()) != 1) return false;
    if (decisionCount > kMaxDecisions || questionCount > kMaxQuestions || ruleCount > kMaxRules) return false;
    return compileEveryRule();
}

// Kleene logic over the answers given: a question not asked is unknown, as
// is a decision the run did not settle.
enum class Truth { False, True, Unknown };

Truth literalTruth(const Rule& rule, int k) {
    const int16_t d = rule.litDecision[k];
    if (d != 0) {
        if (d < 1 || d > decisionCount || decisions[d - 1].value == -1) return Truth::Unknown;
        return decisions[d - 1].value == 1 ? Truth::True : Truth::False;
    }
    const int16_t q = rule.litQuestion[k];
    if (q < 1 || q > questionCount || questions[q - 1].answer == -1) return Truth::Unknown;
    return questions[q - 1].answer == rule.litAnswer[k] ? Truth::True : Truth::False;
}

Truth conditionTruth(const Rule& rule) {
    std::vector<Truth> stack;
    for (int i = 0; i < rule.codeLength; ++i) {
        const int16_t token = rule.code[i];
        if (token >= TOKEN_LITERAL) {
            stack.push_back(literalTruth(rule, token - TOKEN_LITERAL));
            continue;
        }
        const Truth right = stack.back();
        if (token == TOKEN_NOT) {
            stack.back() = right == Truth::Unknown ? right
                           : right == Truth::True  ? Truth::False
                                                   : Truth::True;
            continue;
        }
        stack.pop_back();
        const Truth left = stack.back();
        const Truth decisive = token == TOKEN_AND ? Truth::False : Truth::True;
        if (left == decisive || right == decisive)
            stack.back() = decisive;
        else if (left == Truth::Unknown || right == Truth::Unknown)
            stack.back() = Truth::Unknown;
        else
            stack.back() = left;
    }
    return stack.back();
}

// Decisions still holding the mark were not reset, so validation failed.
constexpr int16_t kNotReset = 7;

void checkSettledDecisions() {
    for (int16_t d = 1; d <= decisionCount; ++d) {
        const Decision& decision = decisions[d - 1];
        if (decision.value == kNotReset) return;
        if (decision.value == 1) {
            if (decision.provedBy < 0 || decision.provedBy >= ruleCount) failCheck("reached by no rule");
            const Rule& rule = rules[decision.provedBy];
            if (rule.thenDecision != d) failCheck("reached by a rule of another decision");
            if (conditionTruth(rule) != Truth::True) failCheck("reached by a rule that does not hold");
        }
        if (decision.value != 0) continue;
        for (int r = 0; r < ruleCount; ++r)
            if (rules[r].thenDecision == d && conditionTruth(rules[r]) != Truth::False)
                failCheck("not reached although a rule of it may hold");
    }
}

void checkEnding(int16_t result) {
    static const std::set<int16_t> known = {
        RESULT_OK,          RESULT_BAD_DECISION,   RESULT_ORPHAN_DECISION, RESULT_CIRCULAR,
        RESULT_UNDECIDED,   RESULT_BAD_RANGE,      RESULT_EMPTY_OPERAND,   RESULT_BAD_POSITION,
        RESULT_BAD_LITERAL, RESULT_BAD_COST_RANGE, RESULT_BAD_OPERATOR,    RESULT_BAD_QUESTION,
        RESULT_STOPPED,     RESULT_ABORTED,        RESULT_STACK_FULL};
    if (known.count(result) == 0) failCheck("unknown result code");
    if (errorText[0] == '\0') failCheck("a consultation ended without a report");
    if (failedRule < 0 || failedRule > ruleCount) failCheck("failedRule names no rule");
    const std::string trail = trailText;
    const std::string start = "***Starting model***\r\n\r\n";
    const std::string finish = std::string("\r\n***Finished!***\r\n") + errorText;
    if (trail.compare(0, start.size(), start) != 0) failCheck("the trail lacks its start entry");
    if (trail.size() < start.size() + finish.size() ||
        trail.compare(trail.size() - finish.size(), finish.size(), finish) != 0)
        failCheck("the trail does not end with the report");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    initBuffers();
    replaceTrail("No model is loaded.", 100);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputReader input(data, size);
    const uint8_t options = input.byte();
    const std::string script = input.bytes(input.byte());
    const bool loaded = options & 0x80 ? writeModel(input) : loadModel(input.rest());
    if (!loaded) {
        clearModel();
        return 0;
    }
    shortCircuit = options & 1;
    depthOptimization = (options >> 1) & 1;
    failedRule = 0;
    for (int d = 0; d < decisionCount; ++d) decisions[d].value = kNotReset;
    const ModelImage before = imageOfModel();
    ScriptedUser user(script);
    installExchanges(&user);
    consulting = 1;
    const int16_t result = runConsultation();
    consulting = 0;
    installExchanges(nullptr);
    checkEnding(result);
    checkSettledDecisions();
    if (!(imageOfModel() == before)) failCheck("the consultation changed the model's texts");
    clearModel();
    return 0;
}
