// What a consultation showed and left behind, kept so that two consultations
// of the same model (the engine's and the plain steps') can be compared
// field by field. Used by the differential test and its fuzz target.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/exchanges.h"

namespace infero::testing {

// Exchanges that keep what the engine showed the user.
class RecordingExchanges : public ConsultationExchanges {
public:
    std::vector<int16_t> asked;
    // ruleStack (rule indexes from 0, outermost first) while each question was asked.
    std::vector<std::vector<int16_t>> whyChains;
    std::vector<int16_t> announced;

protected:
    void recordQuestion(int16_t q);
    void recordAnnouncement(int16_t n);
};

// Everything a consultation shows or leaves behind.
struct ConsultationRecord {
    int16_t result = 0;
    int16_t failedRule = 0;
    std::string errorText;
    std::string trail;
    std::vector<int16_t> asked;
    std::vector<std::vector<int16_t>> whyChains;
    std::vector<int16_t> announced;
    // By decision: value, reported, proving, costing, and provedBy (-1 unless reached).
    std::vector<std::vector<int16_t>> decisionFields;
    std::vector<int16_t> answers;
    std::vector<int16_t> ruleNumbers;

    bool operator==(const ConsultationRecord&) const = default;
};

// Runs one consultation (the engine's runConsultation or the plain steps')
// through the exchanges, as the Query command does, and keeps what it showed.
ConsultationRecord consultAndRecord(int16_t (*consultation)(), RecordingExchanges& exchanges);

}  // namespace infero::testing
