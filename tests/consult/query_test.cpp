// The Query command running a consultation through the real dialogs.
#include <gtest/gtest.h>

#include "consult/questiondialog.h"
#include "consult_support.h"
#include "engine/consultation.h"
#include "shell/commands.h"
#include "ui/controls.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace infero::testing {
namespace {

// The single rule needs only answer 1, so a run takes at most two dialogs: the question, then the
// decision that this answer proves.
class QueryTest : public ConsultWindowsTest {
protected:
    void SetUp() override {
        ConsultWindowsTest::SetUp();
        installTestModel({std::nullopt,
                          {"Take an umbrella"},
                          {{"Is the sky overcast?", {"Yes", "No"}, "Clouds come before rain."}},
                          {{"if q1a1 then d1", "Clouds mean rain."}}});
        modelLoaded = 1;
    }

    QWidget owner;
    ConsultationScript script;
};

TEST_F(QueryTest, ASecondQueryWhileAQuestionWaitsOnlyBringsItToTheFront) {
    script.then([&](QWidget* dialog) {
        clickControl(dialog, QUESTION_WHY);
        // This runs inside the outer queryCommand, which has not returned yet. The nested call
        // must leave the waiting dialog and the consulting flag as they are, so that the answer
        // chosen next still belongs to the first run.
        queryCommand(&owner);
        EXPECT_EQ(questionWindow, dialog);
        EXPECT_EQ(consulting, 1);
        chooseAndConfirm(1)(dialog);
    });
    script.then(clickInOrder({ID_OK}));
    queryCommand(&owner);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(consulting, 0);
    // A single box shows that the nested call reported nothing of its own.
    ASSERT_EQ(script.boxes.shown.size(), 1u);
    EXPECT_EQ(script.boxes.shown[0].title, "Report");
    EXPECT_EQ(script.boxes.shown[0].text, "All the rules have been evaluated");
    // The explanation stays until the next Query closes it.
    EXPECT_NE(explanationWindow, nullptr);
    script.then(clickInOrder({ID_ABORT}));
    queryCommand(&owner);
    EXPECT_EQ(explanationWindow, nullptr);
    EXPECT_EQ(script.boxes.shown.back().text, "Ugh. You aborted instead of answering the question.");
}

}  // namespace
}  // namespace infero::testing
