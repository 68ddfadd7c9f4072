// Whole consultations answered through the real Question and Decision dialogs.
#include <gtest/gtest.h>

#include "consult/dialogexchanges.h"
#include "consult/questiondialog.h"
#include "consult_support.h"
#include "engine/consultation.h"
#include "engine/trail.h"
#include "rules/compiler.h"
#include "ui/controls.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace infero::testing {
namespace {

// Runs the engine against real dialogs. Rule 1 needs D2, which rule 2 concludes, so a run works
// through Q1 and Q2 before it gets to Q3.
class DialogConsultationTest : public ConsultWindowsTest {
protected:
    void SetUp() override {
        ConsultWindowsTest::SetUp();
        installTestModel({std::nullopt,
                          {"Take an umbrella", "Rain is likely"},
                          {{"Is the sky overcast?", {"Yes", "No"}, "Clouds come before rain."},
                           {"Does the forecast say rain?", {"Yes", "No"}, "Forecasts are right most days."},
                           {"Will you be outdoors?", {"Yes", "No"}, "Indoors you stay dry."}},
                          {{"if d2 and q3a1 then d1", "Outdoors in the rain you need one."},
                           {"if q1a1 and q2a1 then d2", "Clouds and a forecast of rain."}}});
        // The rules are installed as text and have to be compiled before a run; errorText tells
        // why one was refused.
        for (int r = 0; r < ruleCount; ++r) ASSERT_EQ(compileRule(rules[r]), 1) << errorText;
        installExchanges(&exchanges);
    }
    // The consulting flag is raised only for the length of the run, and lowered whatever the
    // result.
    int16_t consult() {
        consulting = 1;
        const int16_t result = runConsultation();
        consulting = 0;
        return result;
    }
    // Cuts the trail from its last finish mark. Without one, rfind gives npos and substr throws,
    // which fails the test.
    std::string trailEnd() const {
        const std::string trail = trailText;
        return trail.substr(trail.rfind("***Finished!***"));
    }

    // The order of these members matters: exchanges takes the address of owner, so owner is built
    // first and destroyed after it.
    QWidget owner;
    DialogExchanges exchanges{&owner};
    ConsultationScript script;
};

// The five steps meet Q1, Q2, D2, Q3 and D1 in that order. Q1 and Q2 prove D2 by rule 2, and Q3
// then completes rule 1.
TEST_F(DialogConsultationTest, AnsweredWithWhyOnTheWayAndStoppedAtTheLastDecision) {
    QString questionWhy, decisionWhy;
    script.then([&](QWidget* dialog) {
        clickControl(dialog, QUESTION_WHY);
        // Kept for comparison after the run, since a later Why? replaces the text.
        questionWhy = explanationText();
        chooseAndConfirm(1)(dialog);
    });
    script.then(chooseAndConfirm(1));
    script.then([&](QWidget* dialog) {
        EXPECT_EQ(controlText(dialog, 101), "Rain is likely");
        clickControl(dialog, 102);
        decisionWhy = explanationText();
        clickControl(dialog, ID_OK);
    });
    script.then(chooseAndConfirm(1));
    script.then([](QWidget* dialog) {
        EXPECT_EQ(controlText(dialog, 101), "Take an umbrella");
        clickControl(dialog, ID_CANCEL);
    });
    EXPECT_EQ(consult(), RESULT_STOPPED);
    EXPECT_TRUE(script.finished());
    // The explanation starts with the question's own text and goes outward from the rule being
    // tried: rule 2 asks for Q1, and rule 1 is waiting for D2.
    EXPECT_EQ(questionWhy,
              "Clouds come before rain.\n\n"
              "Trying to validate Decision 2 using Rule 2:\n\nClouds and a forecast of rain.\n\n"
              "Trying to validate Decision 1 using Rule 1:\n\nOutdoors in the rain you need one.\n\n");
    EXPECT_EQ(decisionWhy, "Clouds and a forecast of rain.");
    EXPECT_STREQ(errorText, "You didn't look for any more decisions");
    EXPECT_EQ(trailEnd(), "***Finished!***\r\nYou didn't look for any more decisions");
    // Stopping at the announcement of D1 still leaves it marked as reported.
    EXPECT_EQ(decisions[0].reported, 1);
    EXPECT_EQ(questionWindow, nullptr);
    EXPECT_EQ(decisionWindow, nullptr);
}

TEST_F(DialogConsultationTest, AbortAtTheSecondQuestionEndsTheRun) {
    script.then(chooseAndConfirm(1));
    script.then(clickInOrder({ID_ABORT}));
    EXPECT_EQ(consult(), RESULT_ABORTED);
    EXPECT_TRUE(script.finished());
    EXPECT_STREQ(errorText, "Ugh. You aborted instead of answering the question.");
    // -1 means no answer: the aborted question must not keep one.
    EXPECT_EQ(questions[1].answer, -1);
}

TEST_F(DialogConsultationTest, QuittingWhileAQuestionWaitsEndsTheRunAsAnAbort) {
    // The step leaves the dialog's buttons alone, so only the quit message can end the wait.
    script.then([](QWidget*) { postQuitMessage(0); });
    EXPECT_EQ(consult(), RESULT_ABORTED);
    EXPECT_TRUE(script.finished());
}

// Records the commands that reach the Trail window.
class TrailWindowStandIn : public QWidget {
public:
    std::vector<int> commands;

protected:
    bool event(QEvent* event) override {
        // Other events pass through unrecorded, and the base class still handles every one, so the
        // widget behaves normally.
        if (CommandEvent* command = asCommand(event)) commands.push_back(command->id);
        return QWidget::event(event);
    }
};

TEST_F(DialogConsultationTest, TheOpenTrailWindowReloadsAfterEveryEntry) {
    TrailWindowStandIn trail;
    trailWindow = &trail;
    // A2 to Q1 makes rule 2 fail, so D2 is not reached and rule 1 fails too. Q2 and Q3 are never
    // asked, and one step is enough.
    script.then(chooseAndConfirm(2));
    EXPECT_EQ(consult(), RESULT_OK);
    // The start entry, Q1, both decisions not reached, the finish entry.
    EXPECT_EQ(trail.commands, std::vector<int>(5, CMD_RELOAD_TRAIL));
    // Cleared while the local window still exists, so the call below really meets no Trail window.
    trailWindow = nullptr;
    exchanges.refreshTrail();  // with no Trail window open, nothing to tell
}

}  // namespace
}  // namespace infero::testing
