/*
 * Checks the question dialog's layout, its answers, the ways out of it and its Why and Help
 * buttons. A typical test installs a one-question model, queues the user's clicks in a
 * ConsultationScript and then calls ask, which returns once a step has ended the dialog, so the
 * steps must be queued first. The result is the chosen answer, counted from 1, or -1 when the user
 * breaks off.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include "consult/dialogexchanges.h"
#include "consult/questiondialog.h"
#include "consult_support.h"
#include "engine/consultation.h"
#include "ui/controls.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace infero::testing {
namespace {

QuestionSpec questionWithAnswers(int count) {
    QuestionSpec question{"Which colour is the sky?", {}, "The colour tells the weather."};
    for (int a = 1; a <= count; ++a) question.answers.push_back("Colour " + std::to_string(a));
    return question;
}

class QuestionDialogTest : public ConsultWindowsTest {
protected:
    void useQuestion(int answerCount) {
        ModelSpec spec;
        spec.decisions = {"Rain", "Storm"};
        spec.questions = {questionWithAnswers(answerCount)};
        spec.rules = {{"IF q1a1 THEN D1", "Grey skies bring rain."},
                      {"IF d1 THEN D2", "Rain comes before storms."}};
        installTestModel(spec);
        // Decisions are numbered from 1 here, while the rules array is indexed from 0: rules[0]
        // concludes D1, and rules[1] builds on it to conclude D2.
        rules[0].thenDecision = 1;
        rules[1].thenDecision = 2;
    }
    int16_t ask() { return exchanges.runQuestionDialog(1); }

    QWidget owner;
    DialogExchanges exchanges{&owner};
};

TEST_F(QuestionDialogTest, ShowsAsManySlotsAsAnswersAndEndsBelowTheFirstUnusedOne) {
    for (int answerCount : {1, 2, 10, 11}) {
        SCOPED_TRACE(answerCount);
        useQuestion(answerCount);
        QuestionDialog dialog(&owner, 0, [](int16_t) {});
        EXPECT_EQ(controlText(&dialog, QUESTION_TEXT), "Which colour is the sky?");
        for (int slot = 1; slot <= kQuestionAnswerSlots; ++slot) {
            QWidget* button = controlById(&dialog, QUESTION_FIRST_ANSWER + slot - 1);
            // The dialog is never shown in this test, so isVisible would be false even for the
            // buttons in use; isHidden tells the two kinds apart.
            EXPECT_EQ(!button->isHidden(), slot <= answerCount) << "slot " << slot;
            if (slot > answerCount) continue;
            EXPECT_EQ(controlText(&dialog, 101 + slot), QString("Colour %1").arg(slot));
        }
        // With every slot used nothing is shortened.
        if (answerCount < kQuestionAnswerSlots) {
            // The id is one past the last used button: with 2 answers, the edge lies 3 pixels
            // below the top of the third slot. With every slot used there is no such button, hence
            // the branch.
            const int edge = controlById(&dialog, QUESTION_FIRST_ANSWER + answerCount)->y() + 3;
            EXPECT_EQ(dialog.height(), edge);
            for (int frame : {QUESTION_ANSWER_FRAME, QUESTION_BUTTON_FRAME})
                EXPECT_EQ(controlById(&dialog, frame)->geometry().bottom() + 1, edge) << "frame " << frame;
        } else {
            const QFont font = dialog.font();
            EXPECT_EQ(dialog.height(), dialogUnitsToPixels(font, 0, 0, 280, 265).height());
            EXPECT_EQ(controlById(&dialog, QUESTION_ANSWER_FRAME)->geometry(),
                      dialogUnitsToPixels(font, 2, 70, 211, 191));
            EXPECT_EQ(controlById(&dialog, QUESTION_BUTTON_FRAME)->geometry(),
                      dialogUnitsToPixels(font, 214, 3, 64, 258));
        }
        const QSize display = QGuiApplication::primaryScreen()->geometry().size();
        EXPECT_EQ(dialog.pos(),
                  QPoint((display.width() - dialog.width()) / 2, (display.height() - dialog.height()) / 2));
    }
}

TEST_F(QuestionDialogTest, MoreAnswersThanSlotsScrollInTheirPlace) {
    useQuestion(14);
    ConsultationScript script;
    script.then([](QWidget* dialog) {
        const auto& buttons = static_cast<QuestionDialog*>(dialog)->answerButtons();
        ASSERT_EQ(buttons.size(), 14);
        EXPECT_EQ(buttons[13]->text(), "Colour 14");
        for (int id = QUESTION_FIRST_ANSWER; id <= QUESTION_LAST_ANSWER; ++id)
            EXPECT_TRUE(controlById(dialog, id)->isHidden());
        // Index 12 holds answer 13, as the buttons are indexed from 0.
        buttons[12]->click();
        clickControl(dialog, ID_OK);
    });
    EXPECT_EQ(ask(), 13);
    EXPECT_TRUE(script.finished());
}

TEST_F(QuestionDialogTest, OkBeforeChoosingWarnsAndTheLastClickCounts) {
    useQuestion(3);
    ConsultationScript script;
    script.then([&](QWidget* dialog) {
        clickControl(dialog, ID_OK);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(questionWindow, dialog);
        // Control 104 picks answer 3, then 102 picks answer 1 in its place, so ask returns 1.
        clickInOrder({104, 102, ID_OK})(dialog);
    });
    EXPECT_EQ(ask(), 1);
    ASSERT_EQ(script.boxes.shown.size(), 1u);
    EXPECT_EQ(script.boxes.shown[0].title, "Warning");
    EXPECT_EQ(script.boxes.shown[0].text, "You must select an answer!");
    EXPECT_EQ(questionWindow, nullptr);
}

TEST_F(QuestionDialogTest, EveryWayOfBreakingOffCountsAsAbort) {
    // The first way picks answer 2 (control 103) before aborting, to show that a choice already
    // made does not become the result.
    const std::vector<std::pair<const char*, WindowSteps::Step>> ways = {
        {"Abort", clickInOrder({103, ID_ABORT})},
        {"close request", [](QWidget* dialog) { dialog->close(); }},
        {"quit message", [](QWidget*) { postQuitMessage(0); }},
    };
    for (const auto& [name, step] : ways) {
        SCOPED_TRACE(name);
        useQuestion(2);
        // A quit message still pending would abort the question before the script's step could
        // run.
        clearQuitMessage();
        ConsultationScript script;
        script.then(step);
        EXPECT_EQ(ask(), -1);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(questionWindow, nullptr);
        // An object given to deleteLater stays a child of owner until its deferred delete is
        // delivered, so that is done before looking for leftover dialogs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(owner.findChildren<QuestionDialog*>().isEmpty());
    }
}

TEST_F(QuestionDialogTest, AQuitMessageBeforeTheQuestionAbortsAtOnce) {
    useQuestion(2);
    postQuitMessage(0);
    EXPECT_EQ(ask(), -1);
    EXPECT_EQ(questionWindow, nullptr);
}

TEST_F(QuestionDialogTest, EscapeDoesNotAbort) {
    useQuestion(2);
    ConsultationScript script;
    script.then([](QWidget* dialog) {
        // QDialog rejects on Escape by default, which would end the question here.
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible());
        chooseAndConfirm(2)(dialog);
    });
    EXPECT_EQ(ask(), 2);
}

TEST_F(QuestionDialogTest, WhyShowsTheChainOfRulesAndHelpItsTopic) {
    useQuestion(2);
    // Entries are rule indexes from 0, and ruleStackTop is the index of the newest entry. The
    // explanation goes from the top down: entry 1 holds 0, giving Rule 1, then entry 0 holds 1,
    // giving Rule 2.
    int16_t stack[4] = {1, 0};
    ruleStack = stack;
    ruleStackTop = 1;
    ConsultationScript script;
    QString shown;
    script.then([&](QWidget* dialog) {
        clickInOrder({QUESTION_WHY, ID_HELP})(dialog);
        shown = explanationText();
        chooseAndConfirm(1)(dialog);
    });
    EXPECT_EQ(ask(), 1);
    EXPECT_EQ(shown,
              "The colour tells the weather.\n\n"
              "Trying to validate Decision 1 using Rule 1:\n\nGrey skies bring rain.\n\n"
              "Trying to validate Decision 2 using Rule 2:\n\nRain comes before storms.\n\n");
    EXPECT_EQ(script.help.contexts, std::vector<int>{3});
    // The Explanation window outlives the question.
    ASSERT_NE(explanationWindow, nullptr);
    // A child of the question dialog would be destroyed along with it, so the parent has to be
    // owner.
    EXPECT_EQ(explanationWindow->parentWidget(), &owner);
}

}  // namespace
}  // namespace infero::testing
