/*
 * Opens the Decision dialog directly, without running a consultation: the fixture states which
 * rule proved each decision, and announce shows one and waits until a scripted step ends it. A
 * result of 0 means go on, and RESULT_STOPPED means the user broke off. The Explanation window
 * outlives the dialog that opened it, so the tests also follow it from one dialog to the next.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "consult/decisiondialog.h"
#include "consult/dialogexchanges.h"
#include "consult_support.h"
#include "engine/consultation.h"
#include "ui/controls.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace infero::testing {
namespace {

class DecisionDialogTest : public ConsultWindowsTest {
protected:
    void SetUp() override {
        ConsultWindowsTest::SetUp();
        ModelSpec spec;
        // Long enough to show up any cut in the text on its way to the dialog.
        spec.decisions = {std::string(300, 'x'), "Take an umbrella"};
        spec.questions = {{"Overcast?", {"Yes", "No"}, ""}};
        spec.rules = {{"IF q1a1 THEN D2", "Clouds bring rain."},
                      {"IF q1a1 THEN D1", "A long decision."},
                      {"IF q1a2 THEN D2", "Blue skies, take one anyway."}};
        installTestModel(spec);
        // provedBy counts rules from 0: D1 gets the second rule and D2 the third. The first rule
        // also concludes D2, so an explanation taken from the first match would show the wrong
        // text.
        decisions[0].provedBy = 1;
        decisions[1].provedBy = 2;
    }
    // n counts decisions from 1, so announce(1) shows decisions[0].
    int16_t announce(int16_t n) { return exchanges.runDecisionDialog(n); }

    QWidget owner;
    DialogExchanges exchanges{&owner};
};

TEST_F(DecisionDialogTest, ShowsTheWholeTextAndGoesOnWithOk) {
    ConsultationScript script;
    script.then([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Decision Reached");
        EXPECT_EQ(controlText(dialog, DECISION_TEXT), QString(300, 'x'));
        EXPECT_EQ(decisionWindow, dialog);
        clickControl(dialog, ID_OK);
    });
    EXPECT_EQ(announce(1), 0);
    EXPECT_EQ(decisionWindow, nullptr);
}

TEST_F(DecisionDialogTest, EveryWayOfBreakingOffStops) {
    const std::vector<std::pair<const char*, WindowSteps::Step>> ways = {
        {"Cancel", clickInOrder({ID_CANCEL})},
        {"Escape", [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }},
        {"close request", [](QWidget* dialog) { dialog->close(); }},
        {"quit message", [](QWidget*) { postQuitMessage(0); }},
    };
    for (const auto& [name, step] : ways) {
        SCOPED_TRACE(name);
        // Each way starts without a pending quit message, whatever their order in the list.
        clearQuitMessage();
        ConsultationScript script;
        script.then(step);
        EXPECT_EQ(announce(2), RESULT_STOPPED);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(decisionWindow, nullptr);
        // Carries out deferred deletions now, so the search below finds only dialogs that were
        // really left behind.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(owner.findChildren<DecisionDialog*>().isEmpty());
    }
}

TEST_F(DecisionDialogTest, WhyExplainsTheRuleThatReachedItInOneReusedWindow) {
    ConsultationScript script;
    // A QPointer turns null when its window is deleted. A plain pointer could equal the address of
    // a new window and spoil the comparison after the reopening.
    QPointer<QWidget> firstWindow;
    script.then([&](QWidget* dialog) {
        clickInOrder({DECISION_WHY, ID_HELP})(dialog);
        EXPECT_EQ(explanationText(), "A long decision.");
        firstWindow = explanationWindow;
        clickControl(dialog, ID_OK);
    });
    // The first dialog was closed with its explanation still open; Why? here has to fill that same
    // window with the other rule's text. Once closed, it has to be replaced by a new one.
    script.then([&](QWidget* dialog) {
        clickControl(dialog, DECISION_WHY);
        EXPECT_EQ(explanationWindow, firstWindow);
        EXPECT_EQ(explanationText(), "Blue skies, take one anyway.");
        explanationWindow->close();
        EXPECT_EQ(explanationWindow, nullptr);
        clickControl(dialog, DECISION_WHY);
        EXPECT_NE(explanationWindow, nullptr);
        EXPECT_NE(explanationWindow, firstWindow);
        EXPECT_EQ(explanationText(), "Blue skies, take one anyway.");
        clickControl(dialog, ID_OK);
    });
    EXPECT_EQ(announce(1), 0);
    EXPECT_EQ(announce(2), 0);
    // Help was asked for once, in the first dialog.
    EXPECT_EQ(script.help.contexts, std::vector<int>{4});
}

TEST_F(DecisionDialogTest, ExplanationWindowKeepsItsMarginsWhenResized) {
    ConsultationScript script;
    // OK ends the dialog but leaves the explanation open for resizing.
    script.then(clickInOrder({DECISION_WHY, ID_OK}));
    announce(2);
    ASSERT_NE(explanationWindow, nullptr);
    QWidget* edit = controlById(explanationWindow, 101);
    const QRect before = edit->geometry();
    explanationWindow->resize(explanationWindow->size() + QSize(120, 60));
    // The top left corner stays and the size grows by the same 120 by 60 as the window, so all
    // four margins are unchanged.
    EXPECT_EQ(edit->geometry(), QRect(before.topLeft(), before.size() + QSize(120, 60)));
    EXPECT_EQ(explanationWindow->windowTitle(), "Why");
}

}  // namespace
}  // namespace infero::testing
