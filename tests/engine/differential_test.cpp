// The engine's consultation against the plain steps: thousands of small
// generated models of every shape, each consulted by both under all four
// option settings, must give the same trail, result, messages, questions,
// Why? chains, announcements and working fields, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/consultation.h"
#include "engine/reference/reference_engine.h"
#include "engine/trail.h"
#include "kb/model.h"
#include "record/consultation_record.h"
#include "rules/compiler.h"
#include "scripted_exchanges.h"

namespace infero::testing {
namespace {

// Deep DAGs: more decisions, each named by several others further up; only
// made on purpose, for the models that must never end in a circle.
enum class Shape { Chain, Dag, Cycles, Errors, ManyAnswers, Orphans, DeepDag };

struct LiteralRow {
    int16_t question;
    int16_t answer;
    int16_t decision;
};

struct GeneratedRule {
    std::vector<int16_t> code;
    std::vector<LiteralRow> literals;
    int16_t thenDecision;
};

struct GeneratedModel {
    std::vector<std::string> decisionTexts;
    std::vector<int16_t> answerCounts;
    std::vector<GeneratedRule> rules;
    std::map<int16_t, int16_t> answers;
    int stopAtDecision = 0;
    // The user changes an option while this question (1 = the first asked) waits; 0: never.
    int optionChangeAtQuestion = 0;
    bool changeShortCircuit = false;
};

class ModelGenerator {
public:
    explicit ModelGenerator(uint32_t seed) : random_(seed) {}

    GeneratedModel generate() { return generate(static_cast<Shape>(below(6))); }

    GeneratedModel generate(Shape shape) {
        shape_ = shape;
        GeneratedModel model;
        decisionCount_ = static_cast<int16_t>(
            shape_ == Shape::DeepDag ? 4 + below(6) : 1 + below(shape_ == Shape::Chain ? 8 : 6));
        questionCount_ = static_cast<int16_t>(1 + below(5));
        for (int d = 1; d <= decisionCount_; ++d)
            model.decisionTexts.push_back(chance(10) ? std::string(199 + below(4), 'x')
                                                     : "D" + std::to_string(d));
        for (int q = 1; q <= questionCount_; ++q)
            model.answerCounts.push_back(
                static_cast<int16_t>(1 + below(shape_ == Shape::ManyAnswers ? 6 : 3)));
        answerCounts_ = model.answerCounts;
        if (shape_ == Shape::DeepDag) rankDecisions();
        // The plain steps take time exponential in the rules that share
        // sub-goals, so the models stay small and many.
        const size_t kMostRules = shape_ == Shape::DeepDag ? 18 : 14;
        for (int16_t d = 1; d <= decisionCount_; ++d) {
            if (shape_ == Shape::Orphans && chance(30)) continue;
            const int ruleCount = model.rules.size() + 3 > kMostRules ? 1 : 1 + below(3);
            for (int i = 0; i < ruleCount; ++i) model.rules.push_back(generateRule(d));
        }
        shuffleSomeRules(model.rules);
        for (int16_t q = 1; q <= questionCount_; ++q) {
            if (chance(8)) continue;  // aborted
            const int16_t count = answerCounts_[q - 1];
            model.answers[q] =
                chance(3) ? static_cast<int16_t>(count + 1) : static_cast<int16_t>(1 + below(count));
        }
        model.stopAtDecision = chance(25) ? 1 + below(3) : 0;
        model.optionChangeAtQuestion = chance(20) ? 1 + below(3) : 0;
        model.changeShortCircuit = chance(50);
        return model;
    }

private:
    int below(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }

    // A random order of the decisions; a DeepDag rule names only later ones.
    void rankDecisions() {
        rank_.resize(static_cast<size_t>(decisionCount_));
        for (int d = 0; d < decisionCount_; ++d) rank_[d] = d;
        for (int d = decisionCount_ - 1; d > 0; --d) std::swap(rank_[d], rank_[below(d + 1)]);
    }

    // Rule order is not decision order in real models.
    void shuffleSomeRules(std::vector<GeneratedRule>& list) {
        if (list.size() < 2 || !chance(40)) return;
        for (size_t i = list.size() - 1; i > 0; --i)
            std::swap(list[i], list[static_cast<size_t>(below(static_cast<int>(i) + 1))]);
    }

    GeneratedRule generateRule(int16_t then) {
        GeneratedRule rule;
        rule.thenDecision = then;
        if (shape_ == Shape::Errors && chance(4))
            rule.thenDecision = chance(50) ? int16_t{0} : static_cast<int16_t>(decisionCount_ + 1);
        appendExpression(rule, then, 1 + below(4));
        if (shape_ == Shape::Errors && chance(6)) breakCode(rule);
        return rule;
    }

    void appendExpression(GeneratedRule& rule, int16_t then, int depth) {
        if (depth <= 1 || chance(25)) {
            appendLiteral(rule, then);
            return;
        }
        if (chance(15)) {
            appendExpression(rule, then, depth - 1);
            rule.code.push_back(TOKEN_NOT);
            return;
        }
        appendExpression(rule, then, depth - 1);
        appendExpression(rule, then, depth - 1);
        rule.code.push_back(chance(50) ? TOKEN_AND : TOKEN_OR);
    }

    void appendLiteral(GeneratedRule& rule, int16_t then) {
        // A literal row can be shared by two tokens, as the compiler does for repeats.
        if (!rule.literals.empty() && chance(15)) {
            rule.code.push_back(
                static_cast<int16_t>(TOKEN_LITERAL + below(static_cast<int>(rule.literals.size()))));
            return;
        }
        const int decisionShare = shape_ == Shape::DeepDag ? 60 : 45;
        rule.literals.push_back(chance(decisionShare) ? decisionLiteral(then) : questionLiteral());
        rule.code.push_back(static_cast<int16_t>(TOKEN_LITERAL + rule.literals.size() - 1));
    }

    LiteralRow decisionLiteral(int16_t then) {
        if (shape_ == Shape::Errors && chance(8))
            return {0, 0, chance(50) ? int16_t{-1} : static_cast<int16_t>(decisionCount_ + 1)};
        int16_t target = 0;
        switch (shape_) {
            case Shape::Chain:
                target = static_cast<int16_t>(then + 1);
                break;
            case Shape::DeepDag:
                // Only to decisions that come later in an order of their own.
                target = static_cast<int16_t>(1 + below(decisionCount_));
                if (rank_[target - 1] <= rank_[then - 1]) return questionLiteral();
                break;
            case Shape::Cycles:
                target = static_cast<int16_t>(1 + below(decisionCount_));
                if (target == then && !chance(5)) target = static_cast<int16_t>(then % decisionCount_ + 1);
                break;
            default:
                target = static_cast<int16_t>(then + 1 + below(decisionCount_));
                break;
        }
        if (target > decisionCount_ || target == then) return questionLiteral();
        return {0, 0, target};
    }

    LiteralRow questionLiteral() {
        const auto q = static_cast<int16_t>(1 + below(questionCount_));
        if (shape_ == Shape::Errors && chance(6))
            return {chance(50) ? int16_t{0} : static_cast<int16_t>(questionCount_ + 1), 1, 0};
        const int16_t count = answerCounts_[q - 1];
        if (shape_ == Shape::Errors && chance(6))
            return {q, chance(50) ? int16_t{0} : static_cast<int16_t>(count + 1), 0};
        return {q, static_cast<int16_t>(1 + below(count)), 0};
    }

    // Code that is no proper postfix expression, or names no literal row.
    void breakCode(GeneratedRule& rule) {
        switch (below(4)) {
            case 0:
                rule.code.push_back(static_cast<int16_t>(TOKEN_LITERAL + rule.literals.size()));
                rule.code.push_back(TOKEN_AND);
                break;
            case 1:
                rule.code.insert(rule.code.begin(), TOKEN_OR);
                break;
            case 2:
                rule.code.push_back(TOKEN_OR);
                break;
            default:
                rule.code.push_back(static_cast<int16_t>(below(10)));
                break;
        }
    }

    std::mt19937 random_;
    Shape shape_ = Shape::Dag;
    int16_t decisionCount_ = 0;
    int16_t questionCount_ = 0;
    std::vector<int16_t> answerCounts_;
    std::vector<int> rank_;
};

ModelSpec specOf(const GeneratedModel& model) {
    ModelSpec spec;
    spec.decisions = model.decisionTexts;
    for (size_t q = 0; q < model.answerCounts.size(); ++q) {
        QuestionSpec question{"Q" + std::to_string(q + 1) + "?", {}, ""};
        for (int a = 1; a <= model.answerCounts[q]; ++a) question.answers.push_back("A" + std::to_string(a));
        spec.questions.push_back(question);
    }
    for (size_t r = 0; r < model.rules.size(); ++r) spec.rules.push_back({"R" + std::to_string(r + 1), ""});
    return spec;
}

template <typename T>
T* copyOf(const std::vector<T>& values) {
    T* copy = new T[values.empty() ? 1 : values.size()]();
    std::copy(values.begin(), values.end(), copy);
    return copy;
}

void installCompiled(const GeneratedModel& model) {
    for (size_t r = 0; r < model.rules.size(); ++r) {
        const GeneratedRule& generated = model.rules[r];
        Rule& rule = rules[r];
        releaseCompiled(rule);
        rule.code = copyOf(generated.code);
        rule.codeLength = static_cast<int16_t>(generated.code.size());
        std::vector<int16_t> q, a, d;
        for (const LiteralRow& row : generated.literals) {
            q.push_back(row.question);
            a.push_back(row.answer);
            d.push_back(row.decision);
        }
        rule.litQuestion = copyOf(q);
        rule.litAnswer = copyOf(a);
        rule.litDecision = copyOf(d);
        rule.literalCount = static_cast<int16_t>(generated.literals.size());
        rule.thenDecision = generated.thenDecision;
    }
}

std::string describe(const GeneratedModel& model) {
    std::ostringstream out;
    out << model.decisionTexts.size() << " decisions, answers per question:";
    for (int16_t count : model.answerCounts) out << ' ' << count;
    out << "\n";
    for (size_t r = 0; r < model.rules.size(); ++r) {
        const GeneratedRule& rule = model.rules[r];
        out << "rule " << r + 1 << " then d" << rule.thenDecision << ":";
        for (int16_t token : rule.code) {
            const int k = token - TOKEN_LITERAL;
            if (token < TOKEN_LITERAL) {
                out << (token == TOKEN_AND   ? " and"
                        : token == TOKEN_OR  ? " or"
                        : token == TOKEN_NOT ? " not"
                                             : " ?");
            } else if (k >= static_cast<int>(rule.literals.size())) {
                out << " #" << k;
            } else if (rule.literals[k].decision != 0) {
                out << " d" << rule.literals[k].decision;
            } else {
                out << " q" << rule.literals[k].question << "a" << rule.literals[k].answer;
            }
        }
        out << "\n";
    }
    out << "answers:";
    for (const auto& [q, a] : model.answers) out << " q" << q << "=" << a;
    out << ", stop at " << model.stopAtDecision << ", option change at question "
        << model.optionChangeAtQuestion << (model.changeShortCircuit ? " (short circuit)" : " (depth)");
    return out.str();
}

using Outcome = ConsultationRecord;

// The desktop program lets the user change the options while a question waits.
class OptionChangingExchanges : public ScriptedExchanges {
public:
    explicit OptionChangingExchanges(const GeneratedModel& model) : model_(model) {}

    int16_t runQuestionDialog(int16_t q) override {
        const int16_t answer = ScriptedExchanges::runQuestionDialog(q);
        if (static_cast<int>(asked.size()) != model_.optionChangeAtQuestion) return answer;
        int16_t& option = model_.changeShortCircuit ? shortCircuit : depthOptimization;
        option = static_cast<int16_t>(1 - option);
        return answer;
    }

private:
    const GeneratedModel& model_;
};

// Runs one consultation through the exchanges and keeps what it showed.
Outcome consultThrough(int16_t (*consultation)(), ScriptedExchanges& exchanges) {
    return consultAndRecord(consultation, exchanges);
}

Outcome consultWith(int16_t (*consultation)(), const GeneratedModel& model, int setting) {
    shortCircuit = static_cast<int16_t>(setting & 1);
    depthOptimization = static_cast<int16_t>(setting >> 1);
    OptionChangingExchanges script(model);
    script.answers = model.answers;
    script.stopAtDecision = model.stopAtDecision;
    return consultThrough(consultation, script);
}

std::string print(const Outcome& o) {
    std::ostringstream out;
    out << "result " << o.result << ", failedRule " << o.failedRule << ", \"" << o.errorText << "\"\nasked:";
    for (size_t i = 0; i < o.asked.size(); ++i) {
        out << " Q" << o.asked[i] << " (why";
        for (int16_t r : o.whyChains[i]) out << ' ' << r;
        out << ")";
    }
    out << "\nannounced:";
    for (int16_t n : o.announced) out << " D" << n;
    out << "\nvalue reported proving costing provedBy:";
    for (const auto& fields : o.decisionFields)
        out << " (" << fields[0] << ' ' << fields[1] << ' ' << fields[2] << ' ' << fields[3] << ' '
            << fields[4] << ")";
    out << "\nanswers:";
    for (int16_t a : o.answers) out << ' ' << a;
    out << "\ntrail:\n" << o.trail;
    return out.str();
}

class DifferentialTest : public ModelTest {};

TEST_F(DifferentialTest, EngineConsultsAsThePlainStepsDo) {
    constexpr int kModels = 4000;
    for (int seed = 1; seed <= kModels; ++seed) {
        const GeneratedModel model = ModelGenerator(static_cast<uint32_t>(seed)).generate();
        installTestModel(specOf(model));
        installCompiled(model);
        for (int setting = 0; setting < 4; ++setting) {
            const Outcome expected = consultWith(reference::runConsultation, model, setting);
            const Outcome actual = consultWith(runConsultation, model, setting);
            if (expected == actual) continue;
            FAIL() << "seed " << seed << ", shortCircuit " << (setting & 1) << ", depth " << (setting >> 1)
                   << "\n"
                   << describe(model) << "\n--- plain steps:\n"
                   << print(expected) << "\n--- engine:\n"
                   << print(actual);
        }
        clearTestModel();
    }
}

// Rules that only name decisions further on hold no circle, so no
// consultation of them may end in the circular error.
TEST_F(DifferentialTest, AcyclicModelsNeverEndInTheCircularError) {
    constexpr int kModels = 4000;
    for (int seed = 1; seed <= kModels; ++seed) {
        const GeneratedModel model = ModelGenerator(static_cast<uint32_t>(seed)).generate(Shape::DeepDag);
        installTestModel(specOf(model));
        installCompiled(model);
        for (const int setting : {2, 3}) {
            const Outcome expected = consultWith(reference::runConsultation, model, setting);
            const Outcome actual = consultWith(runConsultation, model, setting);
            if (expected == actual && expected.result != RESULT_CIRCULAR) continue;
            FAIL() << "seed " << seed << ", shortCircuit " << (setting & 1) << "\n"
                   << describe(model) << "\n--- plain steps:\n"
                   << print(expected) << "\n--- engine:\n"
                   << print(actual);
        }
        clearTestModel();
    }
}

// With Decision Depth on, settling D2 after the answer to Q1 proves D3 in
// rule order, and D3's first rule meets D1, which is being proved but does
// not need D3: no circle of the rules. D2 is left open until the next answer;
// D3 is settled by its second rule, D1 after Q2, and then D2.
class DepthSettlingTest : public ConsultationTest {};

TEST_F(DepthSettlingTest, LeavesOpenADecisionWhoseProofWouldMeetOneBeingProved) {
    install({std::nullopt, plainDecisions(3), yesNoQuestions(2),
             ruleTexts({"if q1a1 and q2a1 then d1", "if d3 then d2", "if d1 then d3", "if q1a1 then d3"})});
    script.answers = {{1, 1}, {2, 1}};
    depthOptimization = 1;
    for (int16_t (*consultation)() : {reference::runConsultation, runConsultation}) {
        for (const int16_t option : {int16_t{0}, int16_t{1}}) {
            shortCircuit = option;
            script.asked.clear();
            script.announced.clear();
            consulting = 1;
            EXPECT_EQ(consultation(), RESULT_OK) << errorText;
            consulting = 0;
            EXPECT_EQ(script.asked, (std::vector<int16_t>{1, 2}));
            EXPECT_EQ(script.announced, (std::vector<int16_t>{3, 1, 2}));
            EXPECT_NE(trail().find("Decision 3 reached in rule 4:"), std::string::npos) << trail();
        }
    }
}

// A real circle met inside a proof that settling nested still ends in the
// circular error: settling D2 proves D3 in rule order, whose first rule needs
// D4, and D4 and D5 need each other.
TEST_F(DepthSettlingTest, ARealCircleStillEndsInTheCircularError) {
    install({std::nullopt, plainDecisions(5), yesNoQuestions(3),
             ruleTexts({"if q1a1 and q2a1 then d1", "if d3 then d2", "if d4 and q3a1 then d3",
                        "if q1a1 then d3", "if d5 then d4", "if d4 then d5"})});
    script.answers = {{1, 1}, {2, 1}, {3, 1}};
    depthOptimization = 1;
    for (int16_t (*consultation)() : {reference::runConsultation, runConsultation}) {
        script.asked.clear();
        consulting = 1;
        EXPECT_EQ(consultation(), RESULT_CIRCULAR);
        consulting = 0;
        EXPECT_STREQ(errorText, "Circular error found while trying to prove decision 4!");
        EXPECT_EQ(script.asked, (std::vector<int16_t>{1}));
    }
}

// Each decision of a ring of 24 needs the next two: an estimate that went
// round the ring would depend on where it entered, and following every way
// round takes time exponential in the ring. Each decision on the ring counts
// one question until it has a value, with either option; D1's own question
// comes first, and so on round the ring to the circular error.
TEST_F(DepthSettlingTest, ADecisionOnACircleCountsOneQuestion) {
    constexpr int kRing = 24;
    std::vector<std::string> texts;
    for (int i = 1; i <= kRing; ++i)
        texts.push_back("if (d" + std::to_string(i % kRing + 1) + " or d" +
                        std::to_string((i + 1) % kRing + 1) + ") and q" + std::to_string(i) + "a1 then d" +
                        std::to_string(i));
    install({std::nullopt, plainDecisions(kRing), yesNoQuestions(kRing), ruleTexts(texts)});
    std::vector<int16_t> everyQuestion;
    for (int16_t q = 1; q <= kRing; ++q) {
        script.answers[q] = 1;
        everyQuestion.push_back(q);
    }
    for (const int16_t depth : {int16_t{0}, int16_t{1}}) {
        depthOptimization = depth;
        for (int16_t (*consultation)() : {reference::runConsultation, runConsultation}) {
            script.asked.clear();
            consulting = 1;
            EXPECT_EQ(consultation(), RESULT_CIRCULAR);
            consulting = 0;
            EXPECT_STREQ(errorText, "Circular error found while trying to prove decision 1!");
            EXPECT_EQ(script.asked, everyQuestion);
        }
    }
}

// The user switches Short Circuit on while a question asked in the middle of
// an estimate waits (settling d4 there proves d3, whose first rule asks q2):
// the rest of that estimate, begun with it off, goes on with it on.
class ShortCircuitSwitchTest : public ConsultationTest {};

class SwitchingOnAtQuestion2 : public ScriptedExchanges {
public:
    int16_t runQuestionDialog(int16_t q) override {
        if (q == 2) shortCircuit = 1;
        return ScriptedExchanges::runQuestionDialog(q);
    }
};

TEST_F(ShortCircuitSwitchTest, TheRestOfAnEstimateFollowsTheSwitch) {
    install({std::nullopt, plainDecisions(4), yesNoQuestions(3),
             ruleTexts({"if q1a1 then d1", "if d4 or q3a1 then d2", "if q2a1 then d3", "if q1a1 then d3",
                        "if d3 then d4"})});
    std::vector<Outcome> outcomes;
    for (int16_t (*consultation)() : {reference::runConsultation, runConsultation}) {
        shortCircuit = 0;
        depthOptimization = 1;
        SwitchingOnAtQuestion2 exchanges;
        exchanges.answers = {{1, 1}, {2, 2}, {3, 1}};
        outcomes.push_back(consultThrough(consultation, exchanges));
    }
    EXPECT_EQ(outcomes[0], outcomes[1]) << "--- plain steps:\n"
                                        << print(outcomes[0]) << "\n--- engine:\n"
                                        << print(outcomes[1]);
}

// Models the differential fuzzer or test found where the engine once parted
// ways with the plain steps, replayed with Decision Depth on unless they say.
struct FoundModel {
    const char* name;
    std::vector<int> answerCounts;
    int decisionCount;
    std::vector<std::string> rules;
    std::map<int16_t, int16_t> answers;
    int16_t shortCircuit;
    int16_t depthOptimization = 1;
};

void PrintTo(const FoundModel& model, std::ostream* out) {
    *out << model.name;
}

class FoundByFuzzingTest : public ConsultationTest, public ::testing::WithParamInterface<FoundModel> {};

TEST_P(FoundByFuzzingTest, ConsultsAsThePlainStepsDo) {
    const FoundModel& model = GetParam();
    std::vector<QuestionSpec> questions;
    for (int count : model.answerCounts) {
        QuestionSpec question{"Q" + std::to_string(questions.size() + 1), {}, ""};
        for (int a = 1; a <= count; ++a) question.answers.push_back("A" + std::to_string(a));
        questions.push_back(question);
    }
    install({std::nullopt, plainDecisions(model.decisionCount), questions, ruleTexts(model.rules)});
    std::vector<Outcome> outcomes;
    for (int16_t (*consultation)() : {reference::runConsultation, runConsultation}) {
        shortCircuit = model.shortCircuit;
        depthOptimization = model.depthOptimization;
        ScriptedExchanges exchanges;
        exchanges.answers = model.answers;
        outcomes.push_back(consultThrough(consultation, exchanges));
    }
    EXPECT_EQ(outcomes[0], outcomes[1]) << "--- plain steps:\n"
                                        << print(outcomes[0]) << "\n--- engine:\n"
                                        << print(outcomes[1]);
}

INSTANTIATE_TEST_SUITE_P(
    Models, FoundByFuzzingTest,
    ::testing::Values(
        // A kept estimate that met an outer decision's costing flag was used
        // past the end of that decision's estimate: the engine met rule 8's
        // bad answer number before asking Q2, which the plain steps ask first.
        FoundModel{"BadAnswerNumberAfterQ2",
                   {2, 2, 2, 2, 2, 3, 2, 4},
                   4,
                   {"if ((NOT D1 and Q2A1 and Q2A1 and D4 and (Q2A1))) then d2", "if ((((D2)))) then d3",
                    "if Q3A1 then d4", "if q3a1 then d1", "IF Q2A1 AND (((q2a1))) OR ((((q2a4)))) THEN d2",
                    "if (NOT D3 and Q2A1 or NOT D3 AND (Q2A1) or Q2A1 and ((q2a1))) then D2",
                    "if (q2a4) then d2", "if (NOT q3a5 and (d2) or NOT D3 AND (Q2A1) or (((q2a1)))) then d4",
                    "if q7a1 then d1", "if not (q7a1) and d4 then D3", "IF (d2) THEN D3", "if (q8a4) then D1",
                    "if q8a1 then d4", "if q8a1 then d4", "if q8a1 then d1"},
                   {{2, 2}, {3, 2}, {7, 2}, {8, 1}},
                   0},
        // After Q2, D3 settles first and only then does rule 8 of D1 need no question.
        FoundModel{
            "SettledDecisionBeforeTheRuleThatNamesIt",
            {3, 4, 4, 4},
            5,
            {"IF d4 THEN d2", "IF (q2a4) AND D2 and q4a2 THEN D4", "IF q1a3 THEN d1",
             "if not not (D5 AND q2a1 or D4) then D3", "IF NOT (NOT d5) THEN d2", "if (((((q4a3))))) then d1",
             "if (Q1A1 or q1a1 or d2) OR (d3) then d5", "IF d5 or D3 THEN d1", "if not not Q1A3 then d5",
             "IF D2 and q4a2 THEN D4", "IF q1a3 THEN d1"},
            {{1, 1}, {2, 1}, {4, 1}},
            0},
        // Once Q4 is answered every rule of D5 needs no question, and so D5,
        // D4 (rule 1) and D3 (rule 13) need none: D3's estimate was worked
        // out again from D4's before D4's own was, and kept 1, so D2's rule
        // asked for Q3 (D2 reached first) where the plain steps prove D3.
        FoundModel{
            "DecisionEstimateReadBeforeItWasWorkedOut",
            {1, 2, 2, 2},
            6,
            {"if d5 then d4", "if not ((d5 and q2a1) and q2a2) then d3",
             "if (q1a1 or q2a1) or (q1a1 and d6) then d1", "if q1a1 or q4a2 then d6",
             "if ((not q2a1) or (q4a1 and d4)) or ((q2a1 or q3a2) or d3) then d2",
             "if (d4 or d2) and (d5 and d5) then d1", "if (q1a1 or q4a2) or (q1a1 or q1a1) then d5",
             "if q4a2 then d5", "if q2a2 or (q1a1 and q2a2) then d3", "if q4a1 and q1a1 then d6",
             "if not ((q2a1 and q3a1) and (q2a2 and q3a2)) then d6", "if q2a1 then d5", "if d4 then d3"},
            {{1, 1}, {2, 1}, {3, 1}, {4, 2}},
            0,
            0}));

}  // namespace
}  // namespace infero::testing
