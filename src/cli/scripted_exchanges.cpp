#include "cli/scripted_exchanges.h"

#include "engine/consultation.h"
#include "kb/model.h"

namespace infero {

// A question the script does not answer with one of its answers is aborted,
// as a person would abort it.
int16_t ScriptedExchanges::runQuestionDialog(int16_t q) {
    const auto found = answers_.find(q);
    if (found == answers_.end() || found->second < 1 || found->second > questions[q - 1].answerCount) {
        unanswered_ = q;
        return -1;
    }
    return static_cast<int16_t>(found->second);
}

int16_t ScriptedExchanges::runDecisionDialog(int16_t n) {
    reached_.push_back(n);
    return static_cast<long>(reached_.size()) == stopAt_ ? RESULT_STOPPED : RESULT_OK;
}

}  // namespace infero
