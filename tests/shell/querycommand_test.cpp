// The Query command's own steps around the consultation: compiling first,
// the Builder on the rule at fault, and a quit that arrives while a question waits.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "kb/model.h"
#include "shell/startup.h"
#include "shell_support.h"
#include "ui/controls.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace infero::testing {
namespace {

// Follows a query from compiling the rules to the report at its end. Each test installs two rules
// over one question and runs CMD_QUERY, with scripted steps acting on the question or decision
// window while the command is still running. Failures are traced through failedRule and the
// messages received by the fake builder, quits through consulting, quitPosted and the boxes shown.
class QueryCommandTest : public ProgramWithFakeBuilderTest {
protected:
    void install(std::vector<RuleSpec> ruleSpecs) {
        installTestModel({std::nullopt,
                          {"Take an umbrella", "Stay in"},
                          {{"Is the sky overcast?", {"Yes", "No"}, "Clouds come before rain."}},
                          std::move(ruleSpecs)});
        modelLoaded = 1;
    }

    // Valid only after a builder has received something, since back() needs a list that is not
    // empty.
    std::pair<int, intptr_t> lastBuilderMessage() const { return FakeBuilder::received.back(); }
};

TEST_F(QueryCommandTest, ARuleThatDoesNotCompileStopsTheQueryAndOpensTheBuilderOnIt) {
    // The second rule has nothing between "and" and "then", so it does not compile while the first
    // one does.
    install({{"if q1a1 then d1", ""}, {"if q1a1 and then d2", ""}});
    // A leftover value from an earlier run; the query has to set it back to 0 even though it stops
    // at compiling.
    failedRule = 5;
    command(CMD_QUERY);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Error");
    EXPECT_FALSE(boxes.shown[0].text.empty());
    EXPECT_EQ(consulting, 0);
    EXPECT_EQ(failedRule, 0);
    ASSERT_NE(builderWindow, nullptr);
    // The message counts rules from zero, so 1 means the second rule.
    EXPECT_EQ(lastBuilderMessage(), (std::pair<int, intptr_t>{PM_SHOW_RULE, 1}));
    EXPECT_EQ(questionWindow, nullptr);
}

TEST_F(QueryCommandTest, ARuleTheEngineBlamesIsShownInTheBuilderAfterTheReport) {
    // Decision 2 depends on itself here. The rule compiles, and the fault shows up only when the
    // engine follows it.
    install({{"if q1a1 then d1", ""}, {"if d2 then d2", ""}});
    openModelWindow(ModelWindow::Builder, window.get());
    command(CMD_QUERY);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Report");
    EXPECT_EQ(boxes.shown[0].text, "Circular argument for decision 2 in rule 2!");
    // failedRule counts from one and 0 stands for no rule, so rule 2 here becomes 1 in the message
    // to the builder below.
    EXPECT_EQ(failedRule, 2);
    // The Builder stored its fields and closed before the rules were compiled.
    EXPECT_EQ(FakeBuilder::received.front(), (std::pair<int, intptr_t>{PM_STORE_EDITS, 0}));
    ASSERT_NE(builderWindow, nullptr);
    EXPECT_EQ(lastBuilderMessage(), (std::pair<int, intptr_t>{PM_SHOW_RULE, 1}));
}

TEST_F(QueryCommandTest, QuittingWhileAQuestionWaitsAbortsReportsAndOffersToSave) {
    QTemporaryDir folder;
    install({{"if q1a1 then d1", ""}, {"if q1a2 then d2", ""}});
    std::strcpy(modelFileName, QFile::encodeName(folder.filePath("kept.rkb")).constData());
    modelChanged = 1;
    // OK closes the report of the aborted run, and Yes then answers the save prompt.
    boxes.answers = {ANSWER_OK, ANSWER_YES};
    Script script;
    // The close arrives while command is still waiting for an answer, so the run has to unwind
    // before the program can offer to save.
    script.then([] { return questionWindow != nullptr; }, [&] { window->close(); });
    command(CMD_QUERY);
    EXPECT_TRUE(quitPosted());
    EXPECT_EQ(consulting, 0);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].title, "Report");
    EXPECT_EQ(boxes.shown[0].text, "Ugh. You aborted instead of answering the question.");
    EXPECT_EQ(boxes.shown[1].text, "Model changed: Save?");
    EXPECT_TRUE(QFile::exists(folder.filePath("kept.rkb")));
    EXPECT_EQ(questionWindow, nullptr);
}

TEST_F(QueryCommandTest, CancelAtTheSavePromptAfterAQuitKeepsTheProgramRunning) {
    install({{"if q1a1 then d1", ""}, {"if q1a2 then d2", ""}});
    modelChanged = 1;
    boxes.answers = {ANSWER_OK, ANSWER_CANCEL};
    bool ranOn = false;
    Script script;
    script.then([] { return questionWindow != nullptr; }, [&] { window->close(); });
    // Holds only when the run is over and the quit has been withdrawn, which is the state Cancel
    // must lead to.
    script.then([] { return consulting == 0 && !quitPosted(); },
                [&] {
                    ranOn = true;
                    // The test's own quit, without which runMessageLoop would not return.
                    postQuitMessage(0);
                });
    // Started by a timer so that the query runs inside the message loop, as it does for a user.
    QTimer::singleShot(0, [&] { command(CMD_QUERY); });
    runMessageLoop();
    EXPECT_TRUE(ranOn) << "the message loop went on after the quit was taken back";
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, "Model changed: Save?");
    EXPECT_EQ(modelChanged, 1);
}

TEST_F(QueryCommandTest, StopAtTheDecisionEndsTheRunWithItsReport) {
    install({{"if q1a1 then d1", "Clouds mean rain."}, {"if q1a2 then d2", ""}});
    Script script;
    script.then([] { return questionWindow != nullptr; },
                [] {
                    clickControl(questionWindow, 102);
                    clickControl(questionWindow, ID_OK);
                });
    // Waits for the decision to be shown; Cancel there ends the search for further decisions.
    script.then([] { return decisionWindow != nullptr; }, [] { clickControl(decisionWindow, ID_CANCEL); });
    command(CMD_QUERY);
    EXPECT_TRUE(script.done());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "You didn't look for any more decisions");
    EXPECT_EQ(decisions[0].value, 1);
    // Being stopped by the user is not a rule's fault, so no builder is opened.
    EXPECT_EQ(builderWindow, nullptr);
}

}  // namespace
}  // namespace infero::testing
