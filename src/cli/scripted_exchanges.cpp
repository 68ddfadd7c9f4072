#include "cli/scripted_exchanges.h"

#include "engine/consultation.h"
#include "kb/model.h"

namespace infero {

// A question the script does not answer with one of its answers is aborted,
// as a person would abort it.
int16_t ScriptedExchanges::runQuestionDialog(int16_t q) {
    const auto found = answers_.find(q);
    if (found == answers_.end()) return -1;
    const int answer = found->second;
    if (answer < 1 || answer > questions[q - 1].answerCount) return -1;
    return static_cast<int16_t>(answer);
}

int16_t ScriptedExchanges::runDecisionDialog(int16_t) {
    ++announcements_;
    return announcements_ == stopAt_ ? RESULT_STOPPED : RESULT_OK;
}

}  // namespace infero
