// A consultation driven by a script: answers by question, an optional stop
// at the n-th announced decision, and a record of what the engine showed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "record/consultation_record.h"
#include "support/model_fixture.h"

namespace infero::testing {

class ScriptedExchanges : public RecordingExchanges {
public:
    // Answer number by question number; a question not in the map is aborted.
    std::map<int16_t, int16_t> answers;
    // Stop at this announced decision (1 = the first); 0 never stops.
    int stopAtDecision = 0;

    int refreshes = 0;

    int16_t runQuestionDialog(int16_t q) override;
    int16_t runDecisionDialog(int16_t n) override;
    void refreshTrail() override { ++refreshes; }
};

// Installs a model whose rules are compiled from their texts, and a scripted
// exchange for the consultation.
class ConsultationTest : public ModelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Installs the model and compiles every rule; fails the test when one does not compile.
    void install(const ModelSpec& spec);
    int16_t consult();
    std::string trail() const;

    ScriptedExchanges script;
};

// n questions Q1..Qn, each with the answers "Yes" and "No".
std::vector<QuestionSpec> yesNoQuestions(int n);
// Decisions "D1".."Dn".
std::vector<std::string> plainDecisions(int n);
std::vector<RuleSpec> ruleTexts(const std::vector<std::string>& texts);

}  // namespace infero::testing
