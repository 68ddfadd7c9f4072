/*
 * Searches for the smallest set of changed answers that flips whether a decision is reached, by
 * running whole consultations on the model in memory. findWhyNot first runs the answers as given,
 * then gathers the questions worth changing and hands them to Search, which tries sets of one
 * change, then of two, and so on. Search writes straight into the WhyNot that findWhyNot returns,
 * so the run count carries over from one size to the next. The proving rule is read from the
 * shared decisions right after a run, before another consultation can change it.
 */
#include "suite/whynot.h"

#include <algorithm>
#include <set>

#include "engine/consultation.h"
#include "kb/model.h"

namespace infero {

namespace {

struct Candidate {
    int question;
    std::vector<int> answers;  // the answers to try, the one given left out
};

// The questions decision d depends on, with the answers its rules name.
std::map<int, std::set<int>> questionsRead(int d) {
    std::map<int, std::set<int>> read;
    std::vector<bool> seen(decisionCount, false);
    std::vector<int> todo{d};
    seen[d - 1] = true;
    while (!todo.empty()) {
        const int at = todo.back();
        todo.pop_back();
        for (int r = 0; r < ruleCount; ++r) {
            const Rule& rule = rules[r];
            if (rule.thenDecision != at) continue;
            for (int k = 0; k < rule.literalCount; ++k) {
                // An n of zero marks a literal on a question. A decision is queued only once, so
                // rules that lead back to each other still let the walk end.
                const int n = rule.litDecision[k];
                const int q = rule.litQuestion[k];
                if (n >= 1 && n <= decisionCount && !seen[n - 1]) {
                    seen[n - 1] = true;
                    todo.push_back(n);
                } else if (n == 0 && q >= 1 && q <= questionCount) {
                    read[q].insert(rule.litAnswer[k]);
                }
            }
        }
    }
    return read;
}

std::vector<Candidate> candidatesFor(int d, const std::map<int, int>& answers) {
    std::vector<Candidate> candidates;
    for (const auto& [q, named] : questionsRead(d)) {
        const auto given = answers.find(q);
        // 0 stands for no answer; since answers count from 1, nothing is then left out as the
        // current one.
        const int current = given == answers.end() ? 0 : given->second;
        Candidate candidate{q, {}};
        for (int a : named)
            if (a >= 1 && a <= questions[q - 1].answerCount && a != current) candidate.answers.push_back(a);
        // One answer the rules do not name stands for all of them.
        for (int a = 1; a <= questions[q - 1].answerCount; ++a) {
            // With answers 1 to 4, rules naming only 2 and 2 given, the first loop adds nothing
            // and this one adds 1. With no answer given the list is 2, 1.
            if (named.count(a) == 0 && a != current) {
                candidate.answers.push_back(a);
                break;
            }
        }
        if (!candidate.answers.empty()) candidates.push_back(candidate);
    }
    return candidates;
}

class Search {
public:
    Search(const std::map<int, int>& answers, int d, const RunOptions& options, long maxRuns, WhyNot& result)
        : answers_(answers), d_(d), options_(options), maxRuns_(maxRuns), result_(result) {}

    // Tries every choice of `size` candidates from `from` on; true when a
    // change set reached the goal or the bound stopped the search.
    bool choose(const std::vector<Candidate>& candidates, size_t from, size_t size,
                std::vector<AnswerChange>& chosen) {
        if (chosen.size() == size) return tryChanges(chosen);
        // Going on from i + 1 changes a question at most once and visits a set of questions once:
        // three candidates taken two at a time give 0-1, 0-2 and 1-2.
        for (size_t i = from; i < candidates.size(); ++i) {
            const Candidate& c = candidates[i];
            const auto given = answers_.find(c.question);
            for (int a : c.answers) {
                chosen.push_back({c.question, given == answers_.end() ? 0 : given->second, a});
                const bool done = choose(candidates, i + 1, size, chosen);
                chosen.pop_back();
                if (done) return true;
            }
        }
        return false;
    }

private:
    bool tryChanges(const std::vector<AnswerChange>& changes) {
        // Checked before the run, so the search makes none past maxRuns. Returning true unwinds
        // choose at once, with Undecided as the outcome.
        if (result_.runs >= maxRuns_) {
            result_.found = WhyNot::Found::Undecided;
            return true;
        }
        std::map<int, int> changed = answers_;
        for (const AnswerChange& c : changes) changed[c.question] = c.to;
        ++result_.runs;
        const RunOutcome outcome = runScripted(changed, options_);
        const bool reached =
            std::find(outcome.reached.begin(), outcome.reached.end(), d_) != outcome.reached.end();
        // Blocking counts only where the consultation settled the decision.
        const bool goal = result_.reachedNow ? !reached && outcome.result != RESULT_ABORTED : reached;
        if (!goal) return false;
        result_.found = WhyNot::Found::Changes;
        result_.changes = changes;
        result_.decidingRule = reached ? decisions[d_ - 1].provedBy : -1;
        return true;
    }

    const std::map<int, int>& answers_;
    int d_;
    const RunOptions& options_;
    long maxRuns_;
    WhyNot& result_;
};

}  // namespace

long whyNotRuns() {
    // 500 rules give 2000 runs and 10 rules the ceiling of 20000; max keeps a model without rules
    // from dividing by zero.
    constexpr long kRuleEvaluations = 1'000'000;
    return std::clamp(kRuleEvaluations / std::max<long>(1, ruleCount), 10L, 20000L);
}

WhyNot findWhyNot(const std::map<int, int>& answers, int d, const RunOptions& options, long maxRuns) {
    WhyNot result;
    const RunOutcome now = runScripted(answers, options);
    result.runs = 1;
    result.unansweredNow = now.result == RESULT_ABORTED ? now.unanswered : 0;
    result.reachedNow = std::find(now.reached.begin(), now.reached.end(), d) != now.reached.end();
    if (result.reachedNow) result.reachedInRule = decisions[d - 1].provedBy;
    const std::vector<Candidate> candidates = candidatesFor(d, answers);
    Search search(answers, d, options, maxRuns, result);
    // Sizes go up, so the first hit has the fewest changes. Without candidates the loop is skipped
    // and the outcome is Impossible.
    for (size_t size = 1; size <= candidates.size(); ++size) {
        std::vector<AnswerChange> chosen;
        if (search.choose(candidates, 0, size, chosen)) return result;
    }
    result.found = WhyNot::Found::Impossible;
    return result;
}

}  // namespace infero
