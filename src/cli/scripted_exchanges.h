// Exchanges that answer from the command line, for runs without a person.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/exchanges.h"

namespace infero {

class ScriptedExchanges : public ConsultationExchanges {
public:
    // answers: question number -> answer number; stopAt: the decision
    // announcement (from 1) that answers stop, 0 for none.
    ScriptedExchanges(const std::map<int, int>& answers, long stopAt) : answers_(answers), stopAt_(stopAt) {}

    int16_t runQuestionDialog(int16_t q) override;
    int16_t runDecisionDialog(int16_t n) override;

    // The decisions announced, in their order.
    const std::vector<int>& reached() const { return reached_; }
    // The question that was asked without an answer in the script, or 0.
    int16_t unanswered() const { return unanswered_; }

private:
    const std::map<int, int>& answers_;
    long stopAt_;
    std::vector<int> reached_;
    int16_t unanswered_ = 0;
};

}  // namespace infero
