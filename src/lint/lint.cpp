/*
 * Compiles the model's rules into private copies and gathers what is wrong with them as a list of
 * findings, each tied to a rule, a decision, a question or the whole model. A rule passes through
 * in stages: compilation, how its text reads, then its references, and the outcome of these marks
 * it usable or not. The whole-model pass then hands the compiled copies and those marks to the
 * circle search and the logic analysis, which rely on the marks to know what they may follow. The
 * counts, questions and rules come from the model's globals, which are read and not changed.
 * Findings are sorted last, so the stages may append in whatever order suits them.
 */
#include "lint/lint.h"

#include <algorithm>
#include <cstring>

#include "kb/model.h"
#include "lint/circles.h"
#include "lint/logic.h"
#include "lint/rule_reading.h"
#include "rules/compiler.h"

namespace infero {

namespace {

// A rule compiled on the side, so that the model's own compiled fields and
// errorText stay as they were.
struct ScratchRule {
    Rule rule{};
    bool compiled = false;
    std::string failure;

    // The text is borrowed, not copied, so it must outlive this object. A null text compiles as an
    // empty one.
    explicit ScratchRule(const char* text) {
        char savedError[kErrorTextSize];
        // errorText is shared by the whole program, so the buffer is saved whole before compiling
        // and put back afterwards.
        std::memcpy(savedError, errorText, sizeof savedError);
        rule.text = const_cast<char*>(text == nullptr ? "" : text);
        compiled = compileRule(rule) == 1;
        // Must copy the message before the restore below overwrites it.
        if (!compiled) failure = errorText;
        std::memcpy(errorText, savedError, sizeof savedError);
    }
    ScratchRule(const ScratchRule&) = delete;
    ScratchRule& operator=(const ScratchRule&) = delete;
    ScratchRule(ScratchRule&& other) noexcept
        : rule(other.rule), compiled(other.compiled), failure(other.failure) {
        // Emptying the source leaves one owner of the compiled fields; otherwise both destructors
        // would release them.
        other.rule = Rule{};
    }
    ~ScratchRule() { releaseCompiled(rule); }
};

LintFinding ruleError(int number, int column, std::string message) {
    return {LintSubject::Rule, number, LintSeverity::Error, column, std::move(message)};
}

std::string n(int value) {
    return std::to_string(value);
}

// What a consultation's validation and evaluation would refuse: every
// reference that names what does not exist, and the rule's own decision in
// its IF part. True when there is none.
bool checkReferences(const Rule& rule, int number, const std::vector<ReferenceAt>& references, int thenColumn,
                     std::vector<LintFinding>& findings) {
    // findings may already hold entries from other rules and from the reading check, so success is
    // judged by growth from here, not by emptiness.
    const size_t before = findings.size();
    const int t = rule.thenDecision;
    if (t < 1)
        findings.push_back(
            ruleError(number, thenColumn, "THEN names no decision (D" + n(t) + "): it was probably deleted"));
    if (t > decisionCount)
        findings.push_back(ruleError(number, thenColumn,
                                     "THEN D" + n(t) + ": the model has " + n(decisionCount) + " decisions"));
    for (const ReferenceAt& r : references) {
        // A nonzero decision marks a decision reference; with zero, question and answer carry the
        // reference. The branches below test zeros first, then the question's range, then the
        // answer's.
        if (r.decision != 0) {
            if (r.decision < 1 || r.decision > decisionCount)
                findings.push_back(
                    ruleError(number, r.column,
                              "d" + n(r.decision) + ": the model has " + n(decisionCount) + " decisions"));
            else if (r.decision == t)
                findings.push_back(ruleError(
                    number, r.column,
                    "the rule names its own decision D" + n(t) + " in its IF part: a circular argument"));
        } else if (r.question == 0 && r.answer == 0) {
            findings.push_back(
                ruleError(number, r.column, "a reference to a deleted decision ('d?', read as q0a0)"));
        } else if (r.question == 0) {
            findings.push_back(
                ruleError(number, r.column, "a reference to a deleted question ('q?a" + n(r.answer) + "')"));
        } else if (r.question < 0 || r.question > questionCount) {
            findings.push_back(ruleError(number, r.column,
                                         "q" + n(r.question) + "a" + n(r.answer) + ": the model has " +
                                             n(questionCount) + " questions"));
        } else if (r.answer < 1 || r.answer > questions[r.question - 1].answerCount) {
            // Indexing questions is possible here because the branch before has already turned
            // away numbers outside 1 to questionCount. For example, q3a5 where question 3 has 4
            // answers gives "q3a5: question 3 has 4 answers".
            const int answers = questions[r.question - 1].answerCount;
            findings.push_back(ruleError(number, r.column,
                                         "q" + n(r.question) + "a" + n(r.answer) + ": question " +
                                             n(r.question) + " has " + n(answers) +
                                             (answers == 1 ? " answer" : " answers")));
        }
    }
    return findings.size() == before;
}

// The findings of one rule that need nothing but the rule and the model's
// counts. usable receives whether the rule can be reasoned about.
void ruleFindings(const ScratchRule& scratch, int number, const char* text,
                  std::vector<LintFinding>& findings, bool& usable) {
    // Stays false for a rule that does not compile, which keeps it out of the later analyses.
    usable = false;
    if (!scratch.compiled) {
        findings.push_back(ruleError(number, 0, "does not compile: " + scratch.failure));
        return;
    }
    std::vector<ReferenceAt> references;
    int thenColumn = 0;
    // Fills references and thenColumn, which the next call needs. What it reports itself does not
    // make the rule unusable, since checkReferences counts just its own findings.
    checkRuleReading(text == nullptr ? "" : text, scratch.rule, number, findings, references, thenColumn);
    usable = checkReferences(scratch.rule, number, references, thenColumn, findings);
}

void modelFinding(std::vector<LintFinding>& findings, LintSubject subject, int number, LintSeverity severity,
                  std::string message) {
    findings.push_back({subject, number, severity, 0, std::move(message)});
}

// Marks what the rules conclude and name, then reports what stayed unmarked. Every rule that
// compiles counts, even one with a bad reference: it still concludes its decision, so one mistake
// does not raise a second finding there.
void decisionAndQuestionFindings(const std::vector<ScratchRule>& compiled,
                                 std::vector<LintFinding>& findings) {
    std::vector<bool> concluded(decisionCount, false);
    std::vector<std::vector<bool>> named(questionCount);
    for (int q = 0; q < questionCount; ++q)
        named[q].assign(std::max<int>(0, questions[q].answerCount), false);
    std::vector<bool> asked(questionCount, false);
    for (const ScratchRule& scratch : compiled) {
        if (!scratch.compiled) continue;
        const Rule& rule = scratch.rule;
        if (rule.thenDecision >= 1 && rule.thenDecision <= decisionCount)
            concluded[rule.thenDecision - 1] = true;
        for (int k = 0; k < rule.literalCount; ++k) {
            const int q = rule.litQuestion[k];
            const int a = rule.litAnswer[k];
            // Decision literals ask nothing directly, and a question number out of range would
            // index past asked; checkReferences has reported the latter already.
            if (rule.litDecision[k] != 0 || q < 1 || q > questionCount) continue;
            asked[q - 1] = true;
            if (a >= 1 && a <= questions[q - 1].answerCount) named[q - 1][a - 1] = true;
        }
    }
    for (int d = 0; d < decisionCount; ++d)
        if (!concluded[d])
            modelFinding(findings, LintSubject::Decision, d + 1, LintSeverity::Error,
                         "no rule concludes it: a consultation stops with 'Decision " + n(d + 1) +
                             " does not appear in the rules'");
    for (int q = 0; q < questionCount; ++q) {
        if (!asked[q]) {
            modelFinding(findings, LintSubject::Question, q + 1, LintSeverity::Warning, "no rule asks it");
            // A question nobody asks has all its answers unnamed too; one warning is enough.
            continue;
        }
        // One answer no rule names is "any other answer"; two or more are
        // answers the rules cannot tell apart.
        std::vector<int> unnamed;
        for (size_t a = 0; a < named[q].size(); ++a)
            if (!named[q][a]) unnamed.push_back(static_cast<int>(a + 1));
        if (unnamed.size() < 2) continue;
        std::string list;
        // With answers 2, 3 and 5 unnamed this builds "A2, A3 or A5"; with two, "A2 or A5".
        for (size_t i = 0; i < unnamed.size(); ++i)
            list += (i == 0 ? "A" : (i + 1 == unnamed.size() ? " or A" : ", A")) + n(unnamed[i]);
        modelFinding(findings, LintSubject::Question, q + 1, LintSeverity::Warning,
                     "no rule names " + list + ": the rules cannot tell these answers apart");
    }
}

// rule is an index from 0, as the entries of subsumedBy are.
bool subsumes(const RuleLogic& about, int rule) {
    return std::find(about.subsumedBy.begin(), about.subsumedBy.end(), rule) != about.subsumedBy.end();
}

// A rule equal to an earlier one is named as its duplicate; otherwise the
// first rule that subsumes it is named.
void logicFindings(const std::vector<Rule>& compiled, const std::vector<RuleLogic>& logic,
                   std::vector<LintFinding>& findings) {
    for (int r = 0; r < static_cast<int>(logic.size()); ++r) {
        const RuleLogic& about = logic[r];
        auto warn = [&](std::string message) {
            findings.push_back({LintSubject::Rule, r + 1, LintSeverity::Warning, 0, std::move(message)});
        };
        if (about.neverHolds == Verdict::Yes) warn("its condition can never hold, whatever the answers");
        if (about.alwaysHolds == Verdict::Yes)
            warn("its condition holds whatever the answers: D" + n(compiled[r].thenDecision) +
                 " is always reached");
        // Two rules that subsume each other hold for the same answers. Requiring j < r puts the
        // finding on the later one: of equal rules 2 and 5, rule 5 is reported and rule 2 stays
        // silent.
        const auto duplicate = std::find_if(about.subsumedBy.begin(), about.subsumedBy.end(),
                                            [&](int j) { return j < r && subsumes(logic[j], r); });
        if (duplicate != about.subsumedBy.end()) {
            warn("it duplicates rule " + n(*duplicate + 1) + ": both hold for the same answers");
        } else {
            for (int j : about.subsumedBy) {
                // The later of two equal rules is the duplicate; a rule that
                // always holds has its own finding.
                if (subsumes(logic[j], r) || logic[j].alwaysHolds == Verdict::Yes) continue;
                warn("it is subsumed by rule " + n(j + 1) + ": whenever it holds, rule " + n(j + 1) +
                     " holds too");
                // One subsuming rule is enough to explain the finding, so the rest are not listed.
                break;
            }
        }
    }
    // One line for them all: a large model can hold thousands.
    std::vector<int> undecided;
    for (int r = 0; r < static_cast<int>(logic.size()); ++r)
        if (logic[r].undecidedSomewhere) undecided.push_back(r + 1);
    if (undecided.empty()) return;
    std::string list;
    // Names the first ten; with 12 undecided rules the line gives the full count, ten numbers and
    // an ellipsis.
    for (size_t i = 0; i < undecided.size() && i < 10; ++i) list += (i == 0 ? "" : ", ") + n(undecided[i]);
    if (undecided.size() > 10) list += ", ...";
    const bool one = undecided.size() == 1;
    findings.push_back({LintSubject::Model, 0, LintSeverity::Warning, 0,
                        "undecided: the exact checks of " + n(static_cast<int>(undecided.size())) +
                            (one ? " rule" : " rules") + " (rule" + (one ? " " : "s ") + list +
                            ") stopped at their work bound"});
}

// Follows the declaration order of LintSubject, so reordering that enum reorders the report.
int order(LintSubject subject) {
    return static_cast<int>(subject);
}

}  // namespace

std::vector<LintFinding> lintRuleText(int ruleIndex, const char* text) {
    std::vector<LintFinding> findings;
    const ScratchRule scratch(text);
    bool usable = false;
    ruleFindings(scratch, ruleIndex + 1, text, findings, usable);
    return findings;
}

// ruleIndex is not checked here; it must lie between 0 and ruleCount - 1.
std::vector<LintFinding> lintRule(int ruleIndex) {
    return lintRuleText(ruleIndex, rules[ruleIndex].text);
}

std::vector<LintFinding> lintModel() {
    std::vector<LintFinding> findings;
    std::vector<ScratchRule> compiled;
    // Room for every rule up front, so adding one does not move those already compiled.
    compiled.reserve(ruleCount);
    std::vector<bool> usable(ruleCount, false);
    for (int r = 0; r < ruleCount; ++r) {
        compiled.emplace_back(rules[r].text);
        // An element of vector<bool> cannot bind to a bool reference, hence the local.
        bool ok = false;
        ruleFindings(compiled.back(), r + 1, rules[r].text, findings, ok);
        usable[r] = ok;
    }
    std::vector<Rule> compiledRules;
    // Plain copies for the functions that take Rule. Releasing stays with compiled, which is
    // declared first and so outlives them.
    for (const ScratchRule& scratch : compiled) compiledRules.push_back(scratch.rule);
    findCircles(compiledRules, usable, findings);
    decisionAndQuestionFindings(compiled, findings);
    logicFindings(compiledRules, analyzeRuleLogic(compiledRules.data(), usable), findings);
    // Stability matters: findings on the same rule keep the order of the stages, from its text
    // through circles to logic.
    std::stable_sort(findings.begin(), findings.end(), [](const LintFinding& a, const LintFinding& b) {
        if (order(a.subject) != order(b.subject)) return order(a.subject) < order(b.subject);
        return a.number < b.number;
    });
    return findings;
}

}  // namespace infero
