/*
 * Runs consultations without a user: dialogs are answered from a map and recorded, and helpers
 * build questions, decisions and rules for small models. A test installs its model, fills the
 * script and calls consult, then compares the result code, the trail and the records. SetUp
 * registers the script globally, so TearDown has to withdraw it before the fixture goes away.
 */
#include "scripted_exchanges.h"

#include "engine/consultation.h"
#include "engine/trail.h"
#include "rules/compiler.h"

namespace infero::testing {

int16_t ScriptedExchanges::runQuestionDialog(int16_t q) {
    recordQuestion(q);
    const auto found = answers.find(q);
    return found != answers.end() ? found->second : int16_t{-1};
}

int16_t ScriptedExchanges::runDecisionDialog(int16_t n) {
    recordAnnouncement(n);
    // Recording comes first so that this announcement is counted: with stopAtDecision 2, the
    // second one returns RESULT_STOPPED.
    if (stopAtDecision != 0 && static_cast<int>(announced.size()) == stopAtDecision) return RESULT_STOPPED;
    return RESULT_OK;
}

void ConsultationTest::SetUp() {
    ModelTest::SetUp();
    installExchanges(&script);
}

void ConsultationTest::TearDown() {
    installExchanges(nullptr);
    ModelTest::TearDown();
}

void ConsultationTest::install(const ModelSpec& spec) {
    installTestModel(spec);
    // A failed ASSERT_EQ leaves only this function; the calling test runs on unless it checks for
    // the failure.
    for (int r = 0; r < ruleCount; ++r)
        ASSERT_EQ(compileRule(rules[r]), 1) << "rule " << r + 1 << ": " << errorText;
}

int16_t ConsultationTest::consult() {
    consulting = 1;
    const int16_t result = runConsultation();
    consulting = 0;
    return result;
}

std::string ConsultationTest::trail() const {
    return trailText != nullptr ? std::string(trailText) : std::string();
}

std::vector<QuestionSpec> yesNoQuestions(int n) {
    std::vector<QuestionSpec> list;
    for (int q = 1; q <= n; ++q) list.push_back({"Q" + std::to_string(q) + "?", {"Yes", "No"}, ""});
    return list;
}

std::vector<std::string> plainDecisions(int n) {
    std::vector<std::string> list;
    for (int d = 1; d <= n; ++d) list.push_back("D" + std::to_string(d));
    return list;
}

std::vector<RuleSpec> ruleTexts(const std::vector<std::string>& texts) {
    std::vector<RuleSpec> list;
    for (const std::string& text : texts) list.push_back({text, ""});
    return list;
}

}  // namespace infero::testing
