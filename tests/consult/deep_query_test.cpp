// The deepest models the file format allows, consulted through the Query
// command and the real dialogs as deep as the terminal goes: the question is
// put, explained and answered, and a decision announced, with all 32,767
// rules of the chain being evaluated beneath them.
#include <gtest/gtest.h>

#include <string>

#include "consult/questiondialog.h"
#include "consult_support.h"
#include "engine/consultation.h"
#include "shell/commands.h"
#include "ui/controls.h"
#include "ui/windows.h"

namespace infero::testing {
namespace {

constexpr int kLongestChain = 32767;

class DeepQueryTest : public ConsultWindowsTest {
protected:
    // Rule n concludes Dn from D(n+1) and Q1; the last decision comes from Q1.
    void SetUp() override {
        ConsultWindowsTest::SetUp();
        ModelSpec chain{std::nullopt, {}, {{"Is it so?", {"Yes", "No"}, "It all hangs on this."}}, {}};
        for (int n = 1; n <= kLongestChain; ++n) {
            chain.decisions.push_back("D" + std::to_string(n));
            const std::string condition =
                n < kLongestChain ? "d" + std::to_string(n + 1) + " and q1a1" : "q1a1";
            chain.rules.push_back({"if " + condition + " then d" + std::to_string(n), "link"});
        }
        installTestModel(chain);
        modelLoaded = 1;
    }

    QWidget owner;
    ConsultationScript script;
};

TEST_F(DeepQueryTest, TheQuestionAtTheBottomOfTheChainIsExplainedAndAnsweredToTheReport) {
    // By default the question is put at the bottom of the chain, beneath every
    // rule; with Decision Depth the estimates go all the way down the chain
    // first and find the question cheaper at the top.
    for (const auto& [depth, links] : {std::pair{int16_t(0), kLongestChain}, std::pair{int16_t(1), 1}}) {
        SCOPED_TRACE(depth ? "Decision Depth" : "defaults");
        depthOptimization = depth;
        script.boxes.shown.clear();
        int explainedLinks = 0;
        script.then([&](QWidget* dialog) {
            clickControl(dialog, QUESTION_WHY);
            explainedLinks = static_cast<int>(explanationText().count("Trying to validate Decision"));
            chooseAndConfirm(2)(dialog);
        });
        queryCommand(&owner);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(explainedLinks, links);
        ASSERT_EQ(script.boxes.shown.size(), 1u);
        EXPECT_EQ(script.boxes.shown[0].title, "Report");
        EXPECT_EQ(script.boxes.shown[0].text, "All the rules have been evaluated");
        EXPECT_EQ(decisions[0].value, 0);
    }
}

TEST_F(DeepQueryTest, TheDecisionAtTheBottomOfTheChainIsAnnounced) {
    QString announced;
    script.then(chooseAndConfirm(1));
    script.then([&](QWidget* dialog) {
        announced = controlText(dialog, 101);
        clickControl(dialog, ID_CANCEL);
    });
    queryCommand(&owner);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(announced, "D32767");
    ASSERT_EQ(script.boxes.shown.size(), 1u);
    EXPECT_EQ(script.boxes.shown[0].text, "You didn't look for any more decisions");
}

}  // namespace
}  // namespace infero::testing
