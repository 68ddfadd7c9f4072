// The umbrella model, answered Yes and answered No, checked byte for byte.
#include <gtest/gtest.h>

#include "engine/consultation.h"
#include "scripted_exchanges.h"

namespace infero::testing {
namespace {

// Rule 1 needs d2, which only rule 2 concludes, so proving d1 leads through both rules. In the
// scripts, answer 1 is Yes and 2 is No.
class UmbrellaTest : public ConsultationTest {
protected:
    void SetUp() override {
        ConsultationTest::SetUp();
        install({std::nullopt,
                 {"Take an umbrella", "Rain is likely"},
                 {{"Is the sky overcast?", {"Yes", "No"}, ""},
                  {"Does the forecast say rain?", {"Yes", "No"}, ""},
                  {"Will you be outdoors?", {"Yes", "No"}, ""}},
                 ruleTexts({"if d2 and q3a1 then d1", "if q1a1 and q2a1 then d2"})});
    }
};

// The first literal of rule 1 sends the proof into rule 2 and its two questions. Question 3
// follows once d2 is reached, which is why decision 2 is announced before decision 1.
TEST_F(UmbrellaTest, AnsweredYesReachesBothDecisions) {
    script.answers = {{1, 1}, {2, 1}, {3, 1}};
    EXPECT_EQ(consult(), RESULT_OK);
    EXPECT_STREQ(errorText, "All the rules have been evaluated");
    EXPECT_EQ(failedRule, 0);
    EXPECT_EQ(trail(),
              "***Starting model***\r\n\r\n"
              "Q1: Is the sky overcast?\r\nA1: Yes\r\n\r\n"
              "Q2: Does the forecast say rain?\r\nA1: Yes\r\n\r\n"
              "Decision 2 reached in rule 2:\r\nif q1a1 and q2a1 then d2\r\nD2: Rain is likely\r\n\r\n"
              "Q3: Will you be outdoors?\r\nA1: Yes\r\n\r\n"
              "Decision 1 reached in rule 1:\r\nif d2 and q3a1 then d1\r\nD1: Take an umbrella\r\n\r\n"
              "\r\n***Finished!***\r\nAll the rules have been evaluated");
    EXPECT_EQ(script.asked, (std::vector<int16_t>{1, 2, 3}));
    // Rule indexes count from 0, outermost first: the first two questions come from rule 2 while
    // rule 1 waits, the third from rule 1 alone.
    const std::vector<std::vector<int16_t>> why{{0, 1}, {0, 1}, {0}};
    EXPECT_EQ(script.whyChains, why);
    EXPECT_EQ(script.announced, (std::vector<int16_t>{2, 1}));
    // Counted from 0 as well, while the trail calls the same rules 1 and 2.
    EXPECT_EQ(decisions[0].provedBy, 0);
    EXPECT_EQ(decisions[1].provedBy, 1);
    EXPECT_EQ(ruleStack, nullptr);
}

TEST_F(UmbrellaTest, AnsweredNoStopsAtTheFirstQuestion) {
    script.answers = {{1, 2}, {2, 2}, {3, 2}};
    EXPECT_EQ(consult(), RESULT_OK);
    EXPECT_EQ(failedRule, 0);
    EXPECT_EQ(trail(),
              "***Starting model***\r\n\r\n"
              "Q1: Is the sky overcast?\r\nA2: No\r\n\r\n"
              "Decision 2 NOT reached:\r\nNOT(Rain is likely)\r\n\r\n"
              "Decision 1 NOT reached:\r\nNOT(Take an umbrella)\r\n\r\n"
              "\r\n***Finished!***\r\nAll the rules have been evaluated");
    EXPECT_EQ(script.asked, (std::vector<int16_t>{1}));
    EXPECT_TRUE(script.announced.empty());
    EXPECT_EQ(decisions[0].value, 0);
    EXPECT_EQ(decisions[1].value, 0);
    // The second question still holds -1, the value of one without an answer.
    EXPECT_EQ(questions[1].answer, -1);
}

TEST_F(UmbrellaTest, TrailViewerIsRefreshedAfterEveryEntry) {
    script.answers = {{1, 1}, {2, 1}, {3, 1}};
    consult();
    // The start entry, five entries on the way, the finish entry.
    EXPECT_EQ(script.refreshes, 7);
}

}  // namespace
}  // namespace infero::testing
