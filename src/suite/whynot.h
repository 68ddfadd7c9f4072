// Why not: the fewest answer changes that reach a decision, or that block
// one that is reached, found by consulting the model with the changed answers.
#pragma once

#include <map>
#include <vector>

#include "suite/scripted_run.h"

namespace infero {

struct AnswerChange {
    int question;
    int from;  // the answer given, 0 when the question had none
    int to;
};

struct WhyNot {
    enum class Found {
        Changes,     // changes holds the fewest changes
        Impossible,  // no answers to the questions the decision reads do it
        Undecided    // the search stopped at its bound
    } found = Found::Impossible;
    bool reachedNow = false;  // the decision is reached with the answers given
    std::vector<AnswerChange> changes;
    int reachedInRule = -1;  // with the answers given: the rule (from 0) that reaches it, or -1
    int decidingRule = -1;   // with the changes: the rule (from 0) that reaches it; -1 when blocked
    long runs = 0;           // consultations made
    int unansweredNow = 0;   // the question the consultation with the answers given stopped at, or 0
};

// For decision d (from 1) of the model in memory, its rules compiled. Only
// the questions the decision's rules read (through the decisions they name)
// are changed, each to the answers those rules name and to one other; fewer
// changes are tried before more, and at most maxRuns consultations are made.
WhyNot findWhyNot(const std::map<int, int>& answers, int d, const RunOptions& options, long maxRuns);

// The consultations a search may make on the model in memory: fewer as the
// model grows, so that the search of the largest model ends in seconds.
long whyNotRuns();

}  // namespace infero
