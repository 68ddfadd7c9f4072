#include "prolog_program.h"

namespace infero {

namespace {

// Infero's logic is two-valued: "not dM" holds when dM is not reached. With
// d/1 tabled, \+ d(M) completes d(M) first, which is sound because the
// rules only refer to decisions further on and so hold no circle.
constexpr const char* kMain =
    "main :-\n"
    "    decision_count(Last),\n"
    "    count_reached(1, Last, 0, 0, Count, Sum),\n"
    "    format(\"~d ~d~n\", [Count, Sum]).\n"
    "\n"
    "count_reached(N, Last, Count, Sum, Count, Sum) :- N > Last, !.\n"
    "count_reached(N, Last, Count0, Sum0, Count, Sum) :-\n"
    "    (   d(N)\n"
    "    ->  Count1 is Count0 + 1, Sum1 is Sum0 + N\n"
    "    ;   Count1 = Count0, Sum1 = Sum0\n"
    "    ),\n"
    "    Next is N + 1,\n"
    "    count_reached(Next, Last, Count1, Sum1, Count, Sum).\n";

}  // namespace

std::string prologProgram(const BenchModel& model) {
    std::string program = "% " + model.context + "\n:- table d/1.\n\n";
    program += "decision_count(" + std::to_string(model.decisionCount) + ").\n\n";
    for (size_t q = 0; q < model.answers.size(); ++q)
        program += "answer(" + std::to_string(q + 1) + ", " + std::to_string(model.answers[q]) + ").\n";
    program += "\n";
    for (const BenchRule& rule : model.rules)
        program += "d(" + std::to_string(rule.thenDecision) + ") :- " + prologBody(rule.condition) + ".\n";
    return program + "\n" + kMain;
}

}  // namespace infero
