/*
 * Runs a consultation with recording exchanges installed, then copies the globals it left behind
 * into a record that can be compared later. The exchanges gather questions and announcements as
 * they come and are not cleared here, so each consultation needs a fresh object.
 */
#include "record/consultation_record.h"

#include "engine/consultation.h"
#include "engine/trail.h"
#include "kb/model.h"

namespace infero::testing {

void RecordingExchanges::recordQuestion(int16_t q) {
    asked.push_back(q);
    // ruleStackTop is the index of the top entry, hence the + 1: a top of 1 copies two rules, a
    // top of -1 none.
    whyChains.emplace_back(ruleStack, ruleStack + ruleStackTop + 1);
}

void RecordingExchanges::recordAnnouncement(int16_t n) {
    announced.push_back(n);
}

ConsultationRecord consultAndRecord(int16_t (*consultation)(), RecordingExchanges& exchanges) {
    installExchanges(&exchanges);
    failedRule = 0;
    consulting = 1;
    ConsultationRecord record;
    record.result = consultation();
    consulting = 0;
    installExchanges(nullptr);
    record.failedRule = failedRule;
    record.errorText = errorText;
    // A string cannot be built from a null pointer.
    record.trail = trailText != nullptr ? std::string(trailText) : std::string();
    record.asked = exchanges.asked;
    record.whyChains = exchanges.whyChains;
    record.announced = exchanges.announced;
    for (int d = 0; d < decisionCount; ++d) {
        const Decision& decision = decisions[d];
        // Which rule reached a decision means something only once it is reached.
        const int16_t provedBy = decision.value == 1 ? decision.provedBy : int16_t{-1};
        record.decisionFields.push_back(
            {decision.value, decision.reported, decision.proving, decision.costing, provedBy});
    }
    for (int q = 0; q < questionCount; ++q) record.answers.push_back(questions[q].answer);
    for (int r = 0; r < ruleCount; ++r) record.ruleNumbers.push_back(rules[r].number);
    return record;
}

}  // namespace infero::testing
