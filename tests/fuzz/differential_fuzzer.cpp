// The engine's consultation against the plain steps it must follow (the
// engine tests' reference, which keeps nothing between estimates): the same
// model, options and script must give the same result, messages, trail,
// questions with their Why? chains, announcements and working fields; and
// rules that hold no circle never end in the circular error. The
// plain steps take time that doubles with the depth of a condition, so the
// models here stay small.
#include <cstdio>
#include <string>
#include <vector>

#include "consultation_input.h"
#include "engine/consultation.h"
#include "engine/reference/reference_engine.h"
#include "engine/trail.h"
#include "fuzz_support.h"
#include "kb/model.h"
#include "record/consultation_record.h"

using namespace infero;
using namespace infero::fuzz;

namespace {

constexpr ModelLimits kLimits{4 * 1024, 10, 8, 16, 21};
// A second or two of the plain steps in this build: a model they cannot
// consult sooner is still consulted by the engine, but not compared.
constexpr uint64_t kReferenceSteps = 1'000'000;

using Outcome = testing::ConsultationRecord;

Outcome consultWith(int16_t (*consultation)(), const std::string& script) {
    ScriptedUser user(script);
    return testing::consultAndRecord(consultation, user);
}

void printList(const char* name, const std::vector<int16_t>& list) {
    std::fprintf(stderr, "  %s:", name);
    for (int16_t n : list) std::fprintf(stderr, " %d", n);
    std::fprintf(stderr, "\n");
}

// What a person needs to see the two runs part ways.
void printOutcome(const char* who, const Outcome& o) {
    std::fprintf(stderr, "%s: result %d, failedRule %d, \"%s\"\n", who, o.result, o.failedRule,
                 o.errorText.c_str());
    printList("asked", o.asked);
    printList("announced", o.announced);
    printList("answers", o.answers);
    for (size_t d = 0; d < o.decisionFields.size(); ++d)
        printList(("D" + std::to_string(d + 1)).c_str(), o.decisionFields[d]);
    std::fprintf(stderr, "  trail:\n%s\n", o.trail.c_str());
}

void printModel() {
    std::fprintf(stderr, "shortCircuit %d, depthOptimization %d\n", shortCircuit, depthOptimization);
    for (int q = 0; q < questionCount; ++q)
        std::fprintf(stderr, "Q%d: %d answers\n", q + 1, questions[q].answerCount);
    for (int r = 0; r < ruleCount; ++r) std::fprintf(stderr, "rule %d: %s\n", r + 1, rules[r].text);
}

// Whether some decision needs itself through the rules' decision literals.
bool rulesHoldACircle() {
    enum class Mark { Unseen, OnPath, Done };
    std::vector<Mark> mark(static_cast<size_t>(decisionCount) + 1, Mark::Unseen);
    std::vector<std::vector<int16_t>> named(static_cast<size_t>(decisionCount) + 1);
    for (int r = 0; r < ruleCount; ++r) {
        const Rule& rule = rules[r];
        if (rule.thenDecision < 1 || rule.thenDecision > decisionCount) continue;
        for (int k = 0; k < rule.literalCount; ++k)
            if (rule.litDecision[k] >= 1 && rule.litDecision[k] <= decisionCount)
                named[rule.thenDecision].push_back(rule.litDecision[k]);
    }
    // The models are small: a recursive walk is deep enough.
    auto reachesPath = [&](auto&& self, int16_t d) -> bool {
        mark[d] = Mark::OnPath;
        for (const int16_t n : named[d]) {
            if (mark[n] == Mark::OnPath) return true;
            if (mark[n] == Mark::Unseen && self(self, n)) return true;
        }
        mark[d] = Mark::Done;
        return false;
    };
    for (int16_t d = 1; d <= decisionCount; ++d)
        if (mark[d] == Mark::Unseen && reachesPath(reachesPath, d)) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    initBuffers();
    resetTrail(TrailStart::NoModel);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputReader input(data, size);
    ConsultationInput consultation;
    if (loadConsultation(input, kLimits, consultation)) {
        shortCircuit = consultation.options & 1;
        depthOptimization = (consultation.options >> 1) & 1;
        reference::limitEstimateSteps(kReferenceSteps);
        const Outcome expected = consultWith(reference::runConsultation, consultation.script);
        const bool compared = !reference::gaveUp();
        const Outcome actual = consultWith(runConsultation, consultation.script);
        if (compared && !(expected == actual)) {
            printModel();
            printOutcome("plain steps", expected);
            printOutcome("engine", actual);
            failCheck("the engine and the plain steps part ways");
        }
        if (actual.result == RESULT_CIRCULAR && !rulesHoldACircle()) {
            printModel();
            printOutcome("engine", actual);
            failCheck("a circular error in rules that hold no circle");
        }
    }
    clearModel();
    return 0;
}
