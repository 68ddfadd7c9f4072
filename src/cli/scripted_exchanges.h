// Exchanges that answer from the command line, for runs without a person.
#pragma once

#include <cstdint>
#include <map>

#include "engine/exchanges.h"

namespace infero {

class ScriptedExchanges : public ConsultationExchanges {
public:
    // answers: question number -> answer number; stopAt: the decision
    // announcement (from 1) that answers stop, 0 for none.
    ScriptedExchanges(const std::map<int, int>& answers, long stopAt) : answers_(answers), stopAt_(stopAt) {}

    int16_t runQuestionDialog(int16_t q) override;
    int16_t runDecisionDialog(int16_t n) override;

private:
    const std::map<int, int>& answers_;
    long stopAt_;
    long announcements_ = 0;
};

}  // namespace infero
