/*
 * Checks that the search for changed answers reports when its limit on runs cuts it short, and
 * finds the full set of changes when given enough runs.
 */
#include "suite/whynot.h"

#include <gtest/gtest.h>

#include "kb/model.h"
#include "support/model_fixture.h"

namespace infero {
namespace {

class WhyNotTest : public testing::ModelTest {};

// Reaching D1 needs four answers changed; the search stops at its bound first.
TEST_F(WhyNotTest, TheSearchStopsAtItsBound) {
    testing::ModelSpec spec{{}, {"D"}, {}, {{"IF q1a2 and q2a2 and q3a2 and q4a2 THEN D1", ""}}};
    for (int q = 0; q < 4; ++q) spec.questions.push_back({"Q", {"yes", "no"}, ""});
    testing::installTestModel(spec);
    std::string problem;
    ASSERT_TRUE(compileEveryRule(problem));
    // Question number to answer number, both from 1: each question has answer 1 where the rule
    // asks for answer 2.
    const std::map<int, int> answers{{1, 1}, {2, 1}, {3, 1}, {4, 1}};
    const WhyNot bounded = findWhyNot(answers, 1, {}, 10);
    // Untried changes remain after ten runs, so the result is Undecided and not a plain no.
    EXPECT_EQ(bounded.found, WhyNot::Found::Undecided);
    EXPECT_EQ(bounded.runs, 10);
    const WhyNot found = findWhyNot(answers, 1, {}, whyNotRuns());
    ASSERT_EQ(found.found, WhyNot::Found::Changes);
    EXPECT_EQ(found.changes.size(), 4u);
    EXPECT_EQ(found.decidingRule, 0);
}

}  // namespace
}  // namespace infero
